// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the folder list file. Each run of BM_LoadListFile reads a list file of N lines
// naming N real folders, decodes it, applies the loader's rules (one existence test per line) and
// fills a catalogue that a table model shows, then reads the rows a view would paint first. The
// complexity fit over N shows that loading is linear. BM_LoadListText leaves out the file and the
// existence tests, and BM_QuadraticDuplicateScan does the same work with a scan of all rows per
// line for the duplicate rule; BM_SaveListFile writes N rows with an atomic replace, and
// BM_SaveLongDescription one row with a 10 MB description; BM_LoadLongDescription loads a list file
// with one 8 MB description.
//
//   foldrune_bench_catalogue_load [--fixture=DIR] [benchmark options]
//
// The folders are made in a fresh folder of TMPDIR and removed at exit; with --fixture they are
// made in DIR when missing and kept there for the next run (making 100,000 folders takes a while
// on a busy disk).
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "catalogue/ListFile.h"
#include "catalogue/ListFileFormat.h"
#include "report/ReportListModel.h"
#include "text/Gb18030.h"

namespace foldrune {
namespace {

constexpr int kMaxLines = 100000;

// The folder given with --fixture; empty for a fresh one.
std::string gKeptFixture;

// A scratch folder with kMaxLines subfolders and a list file for each size, removed at exit.
class Fixture {
  public:
    static Fixture& get() {
        static Fixture fixture;
        return fixture;
    }
    ~Fixture() {
        if (!gKeptFixture.empty())
            return;
        ::nftw(
            root_.c_str(),
            [](const char* p, const struct stat*, int type, struct FTW*) {
                return (type == FTW_DP ? ::rmdir(p) : ::unlink(p)), 0;
            },
            64, FTW_PHYS | FTW_DEPTH);
    }

    // The list file of the first n folders (written on first use) and its rows.
    const std::string& listFile(int n) {
        std::string& path = files_[n];
        if (path.empty()) {
            path = root_ + "/list-" + std::to_string(n) + ".txt";
            std::ofstream(path, std::ios::binary) << serializeListFile({rows_.begin(), rows_.begin() + n});
        }
        return path;
    }
    std::string text(int n) const {
        return decodeGb18030(serializeListFile({rows_.begin(), rows_.begin() + n}));
    }
    const std::string& root() const { return root_; }

  private:
    Fixture() {
        if (gKeptFixture.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/foldrune-bench-XXXXXX";
            root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        } else {
            root_ = gKeptFixture;
            ::mkdir(root_.c_str(), 0755);
        }
        ::mkdir((root_ + "/folders").c_str(), 0755);
        rows_.reserve(kMaxLines);
        for (int i = 0; i < kMaxLines; ++i) {
            const std::string folder = root_ + "/folders/项目 " + std::to_string(i);
            ::mkdir(folder.c_str(), 0755);
            rows_.push_back({i % 3 == 0, "照片和文档 " + std::to_string(i), folder + "/"});
        }
    }
    std::string root_;
    std::vector<ListFileRow> rows_;
    std::map<int, std::string> files_;
};

// The list sizes every load benchmark runs at, timed on the wall clock with its processor time.
void loadSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(30000)->Arg(kMaxLines);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Complexity();
}

void BM_LoadListFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& file = Fixture::get().listFile(n);
    for (auto _ : state) {
        Catalogue catalogue;
        ReportListModel model(catalogue, true);
        const ListLoadResult result = 从文件载入文件夹列表(catalogue, file);
        for (int row = 0; row < 50 && row < model.rowCount(); ++row) {
            benchmark::DoNotOptimize(model.data(model.index(row, Catalogue::kPath), Qt::DisplayRole));
        }
        if (result.rows != static_cast<std::size_t>(n))
            state.SkipWithError("rows missing");
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadListFile)->Apply(loadSizes);

void BM_LoadListText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = Fixture::get().text(n);
    const FolderExistsFn always = [](const std::string&) { return true; };
    for (auto _ : state) {
        Catalogue catalogue;
        benchmark::DoNotOptimize(appendListText(catalogue, text, always));
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadListText)->Apply(loadSizes);

// For comparison: the same rows with the duplicate rule applied as a scan of all rows per line.
void BM_QuadraticDuplicateScan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = Fixture::get().text(n);
    for (auto _ : state) {
        Catalogue catalogue;
        catalogue.beginBatch();
        ListFileRow row;
        forEachListLine(text, [&](std::string_view line) {
            if (parseListLine(line, row) && !在LV2中查找重复(catalogue, row.path))
                catalogue.appendFolder(row.description, row.path, row.checked);
        });
        catalogue.endBatch();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QuadraticDuplicateScan)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SaveListFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Catalogue catalogue;
    从文件载入文件夹列表(catalogue, Fixture::get().listFile(n));
    const std::string target = Fixture::get().root() + "/saved.txt";
    for (auto _ : state) {
        if (!保存文件夹列表到文件(catalogue, target).saved)
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SaveListFile)->Arg(kMaxLines)->Unit(benchmark::kMillisecond);

// One row with a 10 MB description, saved: Chinese text (arg 0), and Chinese text mixed with
// private-use characters that the system's GB18030 table has no bytes for and the codec writes
// itself (arg 1). Both take time linear in the size.
void BM_SaveLongDescription(benchmark::State& state) {
    const char* unit = state.range(0) == 0 ? "照片和文档" : "照片a\uE78D";
    std::string description;
    while (description.size() < 10u * 1024 * 1024)
        description += unit;
    Catalogue catalogue;
    catalogue.appendFolder(description, Fixture::get().root() + "/folders/项目 0/", true);
    const std::string target = Fixture::get().root() + "/long.txt";
    for (auto _ : state) {
        if (!保存文件夹列表到文件(catalogue, target).saved)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(description.size()));
}
BENCHMARK(BM_SaveLongDescription)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hand-edited list file with one 8 MB description: in GB18030 (/0), in UTF-8 (/1), and in
// GB18030 that is valid UTF-8 too, so both readings are weighed (/2).
void BM_LoadLongDescription(benchmark::State& state) {
    const char* unit = state.range(0) == 2 ? "图片" : "照片和文档，";
    std::string description;
    while (description.size() < 8u * 1024 * 1024)
        description += unit;
    const std::string text = "1|" + description + "|" + Fixture::get().root() + "/folders/项目 0/\r\n\r\n";
    const std::string bytes = state.range(0) == 1 ? text : encodeGb18030(text);
    const std::string file = Fixture::get().root() + "/long-load.txt";
    std::ofstream(file, std::ios::binary) << bytes;
    for (auto _ : state) {
        Catalogue catalogue;
        if (从文件载入文件夹列表(catalogue, file).rows != 1 || catalogue.description(1) != description)
            state.SkipWithError("misread");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadLongDescription)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace foldrune

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fixture=", 10) == 0)
            foldrune::gKeptFixture = argv[i] + 10;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
