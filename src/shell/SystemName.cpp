#include "shell/SystemName.h"

#include <sys/utsname.h>

#include <QFile>
#include <utility>

namespace foldrune {

namespace {

constexpr std::pair<std::uint32_t, const char*> kEditions[] = {
    {0, "An unknown product"},
    {1, "Ultimate Edition"},
    {2, "Home Basic Edition"},
    {3, "Home Premium Edition"},
    {4, "Enterprise Edition"},
    {5, "Home Basic Edition (N)"},
    {6, "Business Edition"},
    {7, "Server Standard Edition (full installation)"},
    {8, "Server Datacenter Edition (full installation)"},
    {9, "Small Business Server"},
    {10, "Server Enterprise Edition (full installation)"},
    {11, "Starter Edition"},
    {12, "Server Datacenter Edition (core installation)"},
    {13, "Server Standard Edition (core installation)"},
    {14, "Server Enterprise Edition (core installation)"},
    {15, "Server Enterprise Edition for Itanium-based Systems"},
    {16, "Business Edition (N)"},
    {17, "Web Server Edition"},
    {18, "Cluster Server Edition"},
    {19, "Home Server Edition"},
    {20, "Storage Server Express Edition"},
    {21, "Storage Server Standard Edition"},
    {22, "Storage Server Workgroup Edition"},
    {23, "Storage Server Enterprise Edition"},
    {24, "Server for Small Business Edition"},
    {25, "Small Business Server Premium Edition"},
    {26, "Home Premium Edition (N)"},
    {27, "Enterprise Edition (N)"},
    {28, "Ultimate Edition (N)"},
    {0xABCDABCD, "Not activated product"},
};

// Editions of Windows 2000, XP and Server 2003 by suite mask, compared as a whole value.
struct SuiteName {
    std::uint32_t minor;
    std::int16_t suite;
    const char* name;
};
constexpr SuiteName kSuiteNames[] = {
    {0, 2, "Windows 2000 Advanced"},
    {0, 128, "Windows 2000 Data center"},
    {1, 0, "Windows XP Professional"},
    {1, 512, "Windows XP Home"},
    {2, 0, "Windows Server 2003 Standard"},
    {2, 2, "Windows Server 2003 Enterprise"},
    {2, 128, "Windows Server 2003 Data center"},
    {2, 1024, "Windows Server 2003 Web Edition"},
};
constexpr const char* kNt5Names[] = {"Windows 2000", "Windows XP", "Windows Server 2003"};

std::string servicePackSuffix(const WindowsVersionRecord& r) {
    if (r.servicePackMajor <= 0)
        return {};
    std::string suffix = " Service Pack " + std::to_string(r.servicePackMajor);
    if (r.servicePackMinor > 0)
        suffix += "." + std::to_string(r.servicePackMinor);
    return suffix;
}

std::string nt5Name(const WindowsVersionRecord& r) {
    if (r.minor > 2)
        return {};
    for (const SuiteName& s : kSuiteNames) {
        if (s.minor == r.minor && s.suite == r.suiteMask)
            return s.name;
    }
    return kNt5Names[r.minor];
}

std::string nt6Name(const WindowsVersionRecord& r) {
    const std::string edition = windowsEditionName(r.edition);
    const bool server = r.productType == 3;
    switch (r.minor) {
        case 0:
            return (server ? "Windows Server 2008 " : "Windows Vista ") + edition;
        case 1:
            return (server ? "Windows Server 2008 R2 " : "Windows 7 ") + edition;
        default:
            return edition;
    }
}

std::string baseName(const WindowsVersionRecord& r) {
    switch (r.platformId) {
        case 0:
            return "DOS";
        case 1:
            switch (r.minor) {
                case 0:
                    return "Windows 95";
                case 10:
                    return "Windows 98";
                case 90:
                    return "Windows Millennium Edition";
                default:
                    return {};
            }
        case 2:
            switch (r.major) {
                case 3:
                    return "Windows NT 3.51";
                case 4:
                    return "Windows NT 4.0";
                case 5:
                    return nt5Name(r) + servicePackSuffix(r);
                case 6:
                    return nt6Name(r) + servicePackSuffix(r);
                default:
                    return {};
            }
        default:
            return "Unknown System Version!";
    }
}

// One value of an os-release line: quotes removed, escapes inside double quotes resolved.
std::string unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return std::string(value.substr(1, value.size() - 2));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string out;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            if (value[i] == '\\' && i + 2 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    return std::string(value);
}

std::string readFile(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024).toStdString();
}

}  // namespace

std::string windowsEditionName(std::uint32_t code) {
    for (const auto& [number, name] : kEditions) {
        if (number == code)
            return name;
    }
    return {};
}

std::string windowsSystemName(const WindowsVersionRecord& r) {
    return baseName(r) + " [Version: " + std::to_string(r.major) + "." + std::to_string(r.minor) + "." +
           std::to_string(r.build) + "]";
}

OsRelease parseOsRelease(std::string_view text) {
    OsRelease release;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        const std::size_t eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        const std::string value = unquote(line.substr(eq + 1));
        if (key == "PRETTY_NAME")
            release.prettyName = value;
        else if (key == "NAME")
            release.name = value;
        else if (key == "VERSION")
            release.version = value;
    }
    return release;
}

std::string linuxSystemName(const OsRelease& release, const std::string& kernelRelease) {
    std::string name = release.prettyName;
    if (name.empty()) {
        name = release.name.empty() ? "Linux" : release.name;
        if (!release.version.empty())
            name += " " + release.version;
    }
    return name + " [Version: " + kernelRelease + "]";
}

std::string GetOSName() {
    std::string text = readFile("/etc/os-release");
    if (text.empty())
        text = readFile("/usr/lib/os-release");
    struct utsname uts {};
    const std::string kernel = ::uname(&uts) == 0 ? uts.release : "";
    return linuxSystemName(parseOsRelease(text), kernel);
}

}  // namespace foldrune
