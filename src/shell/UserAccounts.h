// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace foldrune {

// One account of the system's user database.
struct UserAccount {
    std::string name;
    unsigned uid = 0;
    std::string home;
    std::string shell;
};

// The user database, behind an interface so tests can give accounts of their own.
class UserAccounts {
  public:
    virtual ~UserAccounts() = default;
    // Every account, in the database's order.
    virtual std::vector<UserAccount> accounts() const = 0;
    // The running user's id.
    virtual unsigned currentUid() const = 0;
};

// The system's database (getpwent, which reads /etc/passwd and any other source the system
// names), and the real user id of the process.
class SystemUserAccounts : public UserAccounts {
  public:
    std::vector<UserAccount> accounts() const override;
    unsigned currentUid() const override;
};

// True for a shell a person logs in with: any but those that refuse a login (nologin, false). An
// empty shell field means /bin/sh.
bool isLoginShell(const std::string& shell);

}  // namespace foldrune
