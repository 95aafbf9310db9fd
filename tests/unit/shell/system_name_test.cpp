// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SystemName.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

// Checks how the text of an os-release file and a kernel release become one system name. Sample
// texts go through parseOsRelease and its result straight into linuxSystemName with a fixed
// release, so these cases do not depend on the machine. PRETTY_NAME comes first, then NAME with
// VERSION if there is one, and "Linux" when the text is empty.
TEST(SystemName, OsReleaseFilesOfCommonDistributions) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
         "VERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm) [Version: 6.1.0-18-amd64]"},
        {"PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\nNAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\n"
         "VERSION=\"22.04.4 LTS (Jammy Jellyfish)\"\nVERSION_CODENAME=jammy\nID=ubuntu\nID_LIKE=debian\n",
         "Ubuntu 22.04.4 LTS [Version: 6.1.0-18-amd64]"},
        {"NAME=\"Fedora Linux\"\nVERSION=\"39 (Workstation Edition)\"\nID=fedora\nVERSION_ID=39\n"
         "PRETTY_NAME=\"Fedora Linux 39 (Workstation Edition)\"\nANSI_COLOR=\"0;38;2;60;110;180\"\n",
         "Fedora Linux 39 (Workstation Edition) [Version: 6.1.0-18-amd64]"},
        {"NAME=\"Arch Linux\"\nPRETTY_NAME=\"Arch Linux\"\nID=arch\nBUILD_ID=rolling\nLOGO=archlinux-logo\n",
         "Arch Linux [Version: 6.1.0-18-amd64]"},
        // No PRETTY_NAME: NAME and VERSION; quotes of both kinds, escapes, comments, CR LF.
        {"# written by hand\r\nNAME=\"Foo \\\"Bar\\\"\"\r\nVERSION='2.1 beta'\r\n",
         "Foo \"Bar\" 2.1 beta [Version: 6.1.0-18-amd64]"},
        {"NAME=Plain\n", "Plain [Version: 6.1.0-18-amd64]"},
        {"", "Linux [Version: 6.1.0-18-amd64]"},
    };
    // The Ubuntu row proves the precedence: NAME and VERSION together would give "Ubuntu 22.04.4
    // LTS (Jammy Jellyfish)", not the expected "Ubuntu 22.04.4 LTS".
    for (const auto& c : cases)
        EXPECT_EQ(linuxSystemName(parseOsRelease(c.text), "6.1.0-18-amd64"), c.expected) << c.text;
}

TEST(SystemName, RunningSystemEndsWithTheKernelRelease) {
    // The name depends on the machine running the test, so only its shape is checked.
    const std::string name = GetOSName();
    EXPECT_NE(name.find(" [Version: "), std::string::npos);
    EXPECT_EQ(name.back(), ']');
}

}  // namespace
}  // namespace foldrune
