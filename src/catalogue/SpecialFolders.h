// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/UserAccounts.h"

// The standard folders of every user profile of the computer, added to the catalogue by the six
// commands of the submenu 扫描加入所有电脑用户.
namespace foldrune {

// One entry of mUserProfiles: a profile folder (without a final separator) and its own name.
// Entry 0 is always empty.
struct UserProfile {
    std::string path;
    std::string name;
};

// Tests whether a folder exists (fs::FolderExists in the program).
using FolderTest = std::function<bool(const std::string&)>;

// EnumUserProfiles: entry 0 empty, then the home folder of every account of the user database
// that a person uses, in the database's order: a user id of 1000 or more, a login shell and a home
// folder that exists; and the running user, whose profile is ownHome (its $HOME; its account's
// home when ownHome is empty) when that exists, at the place of its account or else last. A home named by two
// accounts, the root folder and an empty home are left out. Stops early when stop is raised.
std::vector<UserProfile> EnumUserProfiles(const UserAccounts& users, const std::string& ownHome,
                                          const FolderTest& exists, const std::atomic<bool>& stop);

enum class SpecialFolderKind { Profile, Documents, BrowserCache, Desktop, Pictures, Temporary };

// One of the six commands: its menu item, the kind of folder, the description prefix and the
// completion message.
struct SpecialFolderCommand {
    const char* menu;
    SpecialFolderKind kind;
    const char* prefix;
    const char* completion;
};

const std::array<SpecialFolderCommand, 6>& specialFolderCommands();

// The completion message of a command that skipped unfit folders: folders whose path or name the
// list file cannot hold (a name not in UTF-8, a "|" or a line break). The designed text alone when
// none was skipped.
std::string specialFolderCompletion(const SpecialFolderCommand& command, std::size_t unfit);

// A row the command would add: the description prefix and the profile's name, and the folder.
struct SpecialFolderRow {
    std::string description;
    std::string path;  // ends with the separator
};

// The folder of this kind for one profile, ending with "/", or "" when it has none: the
// profile itself; the documents, desktop or pictures folder named by the profile's
// .config/user-dirs.dirs (else the usual default name); the first existing browser cache; .cache.
// userDirsFile is the user-dirs file to read. A value with a "." or ".." level, or one of another
// user's file that leads out of that user's profile, is not followed (the default name is used);
// the own profile (ownProfile) may name any absolute folder.
std::string linuxSpecialFolder(SpecialFolderKind kind, const std::string& profile,
                               const std::string& userDirsFile, bool ownProfile, const FolderTest& exists);

// What one command adds, before duplicates are skipped: for every profile entry from index 1, the
// candidate folder when it exists (the profile command does not test it). ownHome is the running
// user's home and ownUserDirs its user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs).
struct ProfileSystem {
    std::string ownHome;
    std::string ownUserDirs;
};
std::vector<SpecialFolderRow> specialFolderRows(const SpecialFolderCommand& command,
                                                const std::vector<UserProfile>& profiles,
                                                const ProfileSystem& system, const FolderTest& exists);

}  // namespace foldrune
