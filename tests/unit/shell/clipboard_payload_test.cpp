// The bytes the clipboard offers for a paste of files, and the argument list for opening a file
// with a desktop entry: paths with awkward bytes must arrive whole and exact.
#include <gtest/gtest.h>

#include "shell/ClipboardPayload.h"
#include "shell/DesktopEntry.h"

namespace foldrune {
namespace {

TEST(ClipboardPayload, FileUrisEncodeEveryByteOutsideTheUnreservedSet) {
    const struct {
        std::string path, uri;
    } cases[] = {
        {"/home/u/a.txt", "file:///home/u/a.txt"},
        {"/d/a b%.txt", "file:///d/a%20b%25.txt"},
        {"/d/$(x)'\"\n-", "file:///d/%24%28x%29%27%22%0A-"},
        {"/d/数", "file:///d/%E6%95%B0"},
        {"/d/\xB6\xAB.doc", "file:///d/%B6%AB.doc"},  // GBK bytes go through as they are
        {"/d/#?&=+,;~_", "file:///d/%23%3F%26%3D%2B%2C%3B~_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileUri(c.path), c.uri) << c.path;
}

TEST(ClipboardPayload, OffersEveryFormatAsACopy) {
    const auto payload = fileCopyPayload({"/d/a b.txt", "/d/数.doc"});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"text/uri-list", "file:///d/a%20b.txt\r\nfile:///d/%E6%95%B0.doc\r\n"},
        {"x-special/gnome-copied-files", "copy\nfile:///d/a%20b.txt\nfile:///d/%E6%95%B0.doc"},
        {"x-special/mate-copied-files", "copy\nfile:///d/a%20b.txt\nfile:///d/%E6%95%B0.doc"},
        {"application/x-kde-cutselection", "0"},
    };
    EXPECT_EQ(payload, expected);
}

TEST(DesktopEntry, ExecArgumentsKeepThePathOneArgument) {
    const std::string path = "/d/a b $(rm -rf x) \"q\".txt";
    using Args = std::vector<std::string>;
    const struct {
        std::string exec;
        std::optional<Args> args;
    } cases[] = {
        {"gedit %U", Args{"gedit", fileUri(path)}},
        {"mousepad %F", Args{"mousepad", path}},
        {"kate -b %u", Args{"kate", "-b", fileUri(path)}},
        {"editor", Args{"editor", path}},  // no field code: the path is appended
        {"\"/opt/my editor/bin\" --new %f", Args{"/opt/my editor/bin", "--new", path}},
        {"sh -c \"echo \\$HOME\" %f", Args{"sh", "-c", "echo $HOME", path}},
        {"ed %i %c %k %f 100%%", Args{"ed", path, "100%"}},
        {"", std::nullopt},
        {"\"unclosed %f", std::nullopt},
        // The file never names the program, and a word dropped for a list code does not take it.
        {"%f", std::nullopt},
        {"\"/bin/%u\" --x", std::nullopt},
        {"ed%i %f", std::nullopt},
        {"100%%edit %f", Args{"100%edit", path}},
        {"ed --in=%f%F", Args{"ed", path}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(execArguments(c.exec, path), c.args) << c.exec;
}

TEST(DesktopEntry, ExecOfTheDesktopEntryGroupOnly) {
    EXPECT_EQ(
        desktopEntryExec("[Desktop Entry]\r\nName=E\r\nExec=ed %f\r\n[Desktop Action new]\nExec=ed --new\n"),
        "ed %f");
    EXPECT_EQ(desktopEntryExec("[Desktop Action x]\nExec=other\n[Desktop Entry]\nName=E\n"), "");
}

}  // namespace
}  // namespace foldrune
