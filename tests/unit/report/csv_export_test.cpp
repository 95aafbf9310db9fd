// SPDX-License-Identifier: GPL-3.0-or-later
// Lists saved as CSV: fields quoted and guarded, the file read back by Python's csv module, a file
// already at the path kept in the trash, and a stopped or failed export leaving nothing behind.
#include "report/CsvExport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RunProgram.h"
#include "SmallFileSystem.h"
#include "TestDir.h"
#include "TrashContents.h"

namespace foldrune {
namespace {

using test::TestDir;

TEST(AppendCsvField, QuotesAndGuards) {
    const struct {
        const char* text;
        bool guard;
        const char* field;
    } cases[] = {
        {"plain.txt", true, "plain.txt"},
        {"", true, ""},
        {"a,b", true, "\"a,b\""},
        {"say \"hi\"", true, "\"say \"\"hi\"\"\""},
        {"two\nlines", true, "\"two\nlines\""},
        {"照片, 2024", true, "\"照片, 2024\""},
        {"=HYPERLINK(\"x\")", true, "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", true, "'+1"},
        {"@sum", true, "'@sum"},
        {"-0.50", false, "-0.50"},
        {"-0.50", true, "'-0.50"},
        {"1,234.57", false, "\"1,234.57\""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvField(out, c.text, c.guard);
        EXPECT_EQ(out, c.field) << c.text;
    }
}

// A list of two columns, the second numeric, with awkward texts.
struct SampleList {
    TextReportList rows{{{"文件名"}, {"大小(KB)", Align::Right, true}}};
    SampleList() {
        const std::pair<const char*, const char*> cells[] = {
            {"报告, 最终版.docx", "1,234.57"},
            {"引号\"里\".txt", "0.00"},
            {"换行\r\n名字", "-0.50"},
            {"=cmd|' /C calc'!A0", "2.00"},
        };
        for (const auto& [name, size] : cells) {
            const std::size_t pos = rows.append(name);
            rows.setText(pos, 1, size);
        }
    }
};

TEST(ExportCsv, PythonReadsBackWhatTheListShows) {
    TestDir dir;
    SampleList list;
    const std::string path = dir / "列表.csv";
    const std::vector<CsvExtraColumn> extra = {
        {"完整路径", [](std::size_t pos) { return "/data/" + std::to_string(pos); }, true}};
    const CsvExportResult result = exportCsv(list.rows, extra, path);
    ASSERT_TRUE(result.written);
    const std::string bytes = TestDir::read(path);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);  // as any new file of the user's, not private

    // Each field on a line of its own, rows ended by a line with "--", as Python's csv module reads them.
    const std::string script =
        "import csv,sys\n"
        "for row in csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')):\n"
        "    for f in row: print(repr(f))\n"
        "    print('--')\n";
    const std::string read = test::run({"python3", "-c", script, path});
    const std::string expected =
        "'文件名'\n'大小(KB)'\n'完整路径'\n--\n"
        "'报告, 最终版.docx'\n'1,234.57'\n'/data/1'\n--\n"
        "'引号\"里\".txt'\n'0.00'\n'/data/2'\n--\n"
        "'换行\\r\\n名字'\n'-0.50'\n'/data/3'\n--\n"
        "\"'=cmd|' /C calc'!A0\"\n'2.00'\n'/data/4'\n--\n";
    EXPECT_EQ(read, expected);
}

TEST(ExportCsv, AFileAlreadyThereGoesToTheTrash) {
    TestDir dir;
    SampleList list;
    const std::string path = dir.write("old.csv", "the user's older export");
    ASSERT_TRUE(exportCsv(list.rows, {}, path).written);
    EXPECT_NE(TestDir::read(path).find("文件名"), std::string::npos);
    EXPECT_TRUE(test::trashHolds("the user's older export"));
    EXPECT_EQ(test::folderEntries(dir.path()).size(), 1u);  // no temporary left
}

TEST(ExportCsv, StoppedOrFailedLeavesNothingNew) {
    TestDir dir;
    TextReportList many({{"名"}});
    for (int i = 0; i < 10000; ++i)
        many.append("f" + std::to_string(i));
    const std::atomic<bool> stop{true};
    const CsvExportResult stopped = exportCsv(many, {}, dir / "stopped.csv", &stop);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.written);

    dir.mkdir("a folder.csv");
    const CsvExportResult onFolder = exportCsv(many, {}, dir / "a folder.csv");
    EXPECT_FALSE(onFolder.written);
    EXPECT_EQ(onFolder.error, EISDIR);

    const CsvExportResult noFolder = exportCsv(many, {}, dir / "missing/x.csv");
    EXPECT_FALSE(noFolder.written);
    EXPECT_NE(csvExportMessage(noFolder, 10000, dir / "missing/x.csv").find("文件夹不存在"),
              std::string::npos);

    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"a folder.csv"});
}

}  // namespace
}  // namespace foldrune
