#include "shell/SystemName.h"

#include <gtest/gtest.h>

namespace foldrune {
namespace {

struct NameCase {
    WindowsVersionRecord record;
    const char* expected;
};

TEST(SystemName, WindowsDecisionTable) {
    // major, minor, build, platform, SP major, SP minor, suite mask, product type, edition
    const NameCase cases[] = {
        {{}, "DOS [Version: 0.0.0]"},  // a failed query
        {{4, 0, 950, 1}, "Windows 95 [Version: 4.0.950]"},
        {{4, 10, 2222, 1}, "Windows 98 [Version: 4.10.2222]"},
        {{4, 90, 3000, 1}, "Windows Millennium Edition [Version: 4.90.3000]"},
        {{4, 5, 1, 1}, " [Version: 4.5.1]"},
        {{3, 51, 1057, 2}, "Windows NT 3.51 [Version: 3.51.1057]"},
        {{4, 0, 1381, 2, 6}, "Windows NT 4.0 [Version: 4.0.1381]"},
        {{5, 0, 2195, 2, 4, 0, 2}, "Windows 2000 Advanced Service Pack 4 [Version: 5.0.2195]"},
        {{5, 0, 2195, 2, 0, 0, 128}, "Windows 2000 Data center [Version: 5.0.2195]"},
        {{5, 0, 2195, 2, 0, 0, 0}, "Windows 2000 [Version: 5.0.2195]"},
        {{5, 1, 2600, 2, 3, 0, 0}, "Windows XP Professional Service Pack 3 [Version: 5.1.2600]"},
        {{5, 1, 2600, 2, 2, 0, 512}, "Windows XP Home Service Pack 2 [Version: 5.1.2600]"},
        // Several suite bits set: the plain name.
        {{5, 1, 2600, 2, 2, 0, 512 | 256}, "Windows XP Service Pack 2 [Version: 5.1.2600]"},
        {{5, 1, 2600, 2, 1, 2, 0}, "Windows XP Professional Service Pack 1.2 [Version: 5.1.2600]"},
        {{5, 2, 3790, 2, 0, 0, 0}, "Windows Server 2003 Standard [Version: 5.2.3790]"},
        {{5, 2, 3790, 2, 0, 0, 2}, "Windows Server 2003 Enterprise [Version: 5.2.3790]"},
        {{5, 2, 3790, 2, 0, 0, 128}, "Windows Server 2003 Data center [Version: 5.2.3790]"},
        {{5, 2, 3790, 2, 2, 0, 1024}, "Windows Server 2003 Web Edition Service Pack 2 [Version: 5.2.3790]"},
        {{5, 2, 3790, 2, 0, 0, 16}, "Windows Server 2003 [Version: 5.2.3790]"},
        {{5, 3, 1, 2, 1}, " Service Pack 1 [Version: 5.3.1]"},
        {{6, 0, 6002, 2, 2, 0, 0, 1, 3},
         "Windows Vista Home Premium Edition Service Pack 2 [Version: 6.0.6002]"},
        {{6, 0, 6001, 2, 0, 0, 0, 3, 8},
         "Windows Server 2008 Server Datacenter Edition (full installation) [Version: 6.0.6001]"},
        {{6, 0, 6000, 2, 0, 0, 0, 1, 0xABCDABCD}, "Windows Vista Not activated product [Version: 6.0.6000]"},
        {{6, 1, 7601, 2, 1, 0, 0, 1, 1}, "Windows 7 Ultimate Edition Service Pack 1 [Version: 6.1.7601]"},
        {{6, 1, 7600, 2, 0, 0, 0, 3, 7},
         "Windows Server 2008 R2 Server Standard Edition (full installation) [Version: 6.1.7600]"},
        // An edition missing from the table leaves the blank after the base name.
        {{6, 1, 7601, 2, 1, 0, 0, 1, 99}, "Windows 7  Service Pack 1 [Version: 6.1.7601]"},
        {{6, 2, 9200, 2, 0, 0, 0, 1, 4}, "Enterprise Edition [Version: 6.2.9200]"},
        {{10, 0, 19045, 2}, " [Version: 10.0.19045]"},
        {{10, 0, 19045, 3}, "Unknown System Version! [Version: 10.0.19045]"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(windowsSystemName(c.record), c.expected);
    EXPECT_EQ(windowsEditionName(28), "Ultimate Edition (N)");
    EXPECT_EQ(windowsEditionName(29), "");
}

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
    for (const auto& c : cases)
        EXPECT_EQ(linuxSystemName(parseOsRelease(c.text), "6.1.0-18-amd64"), c.expected) << c.text;
}

TEST(SystemName, RunningSystemEndsWithTheKernelRelease) {
    const std::string name = GetOSName();
    EXPECT_NE(name.find(" [Version: "), std::string::npos);
    EXPECT_EQ(name.back(), ']');
}

}  // namespace
}  // namespace foldrune
