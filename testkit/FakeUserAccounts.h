// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "shell/UserAccounts.h"

namespace foldrune::test {

// A user database of the test's own: the accounts it is given, and a running user's id that none
// of them has unless a test says otherwise.
class FakeUserAccounts : public UserAccounts {
  public:
    std::vector<UserAccount> accounts() const override { return list; }
    unsigned currentUid() const override { return uid; }

    std::vector<UserAccount> list;
    unsigned uid = 4242;
};

}  // namespace foldrune::test
