// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/SpaceTree.h"

#include <algorithm>
#include <unordered_map>

#include "filelist/FileList.h"
#include "fs/ItemFolders.h"
#include "fs/Paths.h"

namespace foldrune {

namespace {

// The folder path that holds the last level of a folder path ("/a/b/" -> "/a/"); "" for "/".
std::string_view parentText(std::string_view path) {
    // Covers "" and "/", which have no level above them, and keeps size() - 2 below from wrapping
    // around.
    if (path.size() < 2)
        return {};
    // The search starts before the trailing "/": for "/a/b/" it begins at index 3, finds the slash
    // at index 2 and gives "/a/".
    const std::size_t slash = path.rfind('/', path.size() - 2);
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Roots with a trailing "/", each once, none inside another, in order.
std::vector<std::string> topRoots(std::vector<std::string> roots) {
    // The trailing "/" makes the prefix test below compare whole levels: "/ab/" does not start
    // with "/a/", while "/ab" would start with "/a".
    for (std::string& r : roots)
        r = fs::withTrailingSlash(r);
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::vector<std::string> top;
    for (const std::string& r : roots) {
        // Sorted, a root inside another comes after it.
        if (top.empty() || !r.starts_with(top.back()))
            top.push_back(r);
    }
    return top;
}

}  // namespace

// Builds a SpaceTree: folders made on the first row of each folder text, then files grouped by
// folder, sizes summed bottom-up and everything ordered biggest first.
class SpaceTreeBuilder {
  public:
    // A single root becomes folder 0 itself; otherwise folder 0 is a nameless folder and the roots
    // are its children. Either way top() can be the constant 0.
    explicit SpaceTreeBuilder(std::vector<std::string> roots) : roots_(topRoots(std::move(roots))) {
        SpaceTree& t = tree_;
        if (roots_.size() != 1)
            t.folders_.push_back(SpaceFolder{.name = t.names_.add({})});
        for (const std::string& r : roots_) {
            const auto node = static_cast<std::uint32_t>(t.folders_.size());
            t.folders_.push_back(
                SpaceFolder{.parent = roots_.size() == 1 ? SpaceTree::kNone : 0u, .name = t.names_.add(r)});
            // folderFor climbs until it meets a path in this map, so the roots have to be in it
            // before the first row is read.
            byPath_.emplace(r, node);
        }
    }

    // Usable once, since the tree is moved out. A stopped build returns before finish(), so its
    // folders have no sizes yet and its file and child tables are empty.
    SpaceTree take(const FileList& list, const std::atomic<bool>& stop) {
        const std::size_t count = list.count();
        // Caches the folder made for each folder number, so a text is looked up once however many
        // rows share it. A text outside the roots is cached as kNone, which differs from kUnset,
        // and is not tried again.
        std::vector<std::uint32_t> byNumber(list.folderTextCount(), kUnset);
        std::vector<std::uint32_t> typeOfKind(list.kindCount(), kUnset);
        std::unordered_map<std::string, std::uint32_t> typeIndex;
        pending_.reserve(count);
        for (std::size_t pos = 1; pos <= count; ++pos) {
            // The flag is read on every 16,384th row only, to keep the loop cheap.
            if ((pos & 0x3FFF) == 0 && stop.load(std::memory_order_relaxed)) {
                tree_.stopped_ = true;
                return std::move(tree_);
            }
            const std::uint32_t number = list.folderNumber(pos);
            std::uint32_t& node = byNumber[number];
            if (node == kUnset)
                node = folderFor(list.folderText(number));
            if (node == SpaceTree::kNone) {
                ++tree_.leftOut_;
                continue;
            }
            const std::uint32_t kind = list.kind(pos);
            std::uint32_t& type = typeOfKind[kind];
            if (type == kUnset) {
                // Kinds with the same type text share one type: emplace keeps the number already
                // there, and a new text gets the next index of types_.
                const auto [it, added] = typeIndex.emplace(list.kindType(kind), tree_.types_.size());
                if (added)
                    tree_.types_.push_back(it->first);
                type = it->second;
            }
            pending_.push_back({node, {list.size(pos), tree_.names_.add(list.name(pos)), type}});
        }
        finish();
        return std::move(tree_);
    }

  private:
    // Marks a cache slot not filled yet; it must stay different from SpaceTree::kNone, which is a
    // real answer.
    static constexpr std::uint32_t kUnset = 0xFFFFFFFEu;
    struct Pending {
        std::uint32_t folder;
        SpaceFile file;
    };

    // The folder of a folder text, made with every missing level above it; kNone outside the roots.
    std::uint32_t folderFor(const std::string& text) {
        if (const auto it = byPath_.find(text); it != byPath_.end())
            return it->second;
        // This also guarantees that the climb below ends: cutting levels off a text under a root
        // reaches that root, which is in byPath_.
        const bool under = std::any_of(roots_.begin(), roots_.end(),
                                       [&](const std::string& r) { return text.starts_with(r); });
        if (!under)
            return SpaceTree::kNone;
        // Up to the nearest level already made (a root at the latest), then down again.
        std::vector<std::string_view> missing;
        // The pieces collected are views into text, so nothing is copied until a folder is made.
        std::string_view p = text;
        std::uint32_t parent = SpaceTree::kNone;
        for (;;) {
            if (const auto it = byPath_.find(std::string(p)); it != byPath_.end()) {
                parent = it->second;
                break;
            }
            missing.push_back(p);
            p = parentText(p);
        }
        SpaceTree& t = tree_;
        // Goes from the outermost missing level inwards, so each parent exists before its child.
        // With root "/a/" and text "/a/b/c/", missing holds "/a/b/c/" and "/a/b/"; b is made under
        // the root, then c under b.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            // Without its trailing "/" the level's last slash is the one before its name: "/a/b"
            // gives "b".
            const std::string_view level = it->substr(0, it->size() - 1);
            const auto node = static_cast<std::uint32_t>(t.folders_.size());
            t.folders_.push_back(
                SpaceFolder{.parent = parent, .name = t.names_.add(level.substr(level.rfind('/') + 1))});
            byPath_.emplace(std::string(*it), node);
            parent = node;
        }
        return parent;
    }

    // Runs once all rows are read, as it fixes the index ranges of files and children. It relies
    // on every parent having a lower index than its children.
    void finish() {
        SpaceTree& t = tree_;
        std::vector<SpaceFolder>& folders = t.folders_;
        const std::size_t n = folders.size();
        // The files, grouped by folder (a counting sort), each folder's biggest first.
        std::vector<std::uint32_t> start(n + 1, 0);
        // Counts go one slot up so that the running sum yields start offsets: files per folder of
        // 2, 0, 3 give 0, 2, 0, 3 and then 0, 2, 2, 5, and folder 2 owns files 2 up to 5.
        for (const Pending& p : pending_)
            ++start[p.folder + 1];
        for (std::size_t f = 0; f < n; ++f)
            start[f + 1] += start[f];
        t.files_.resize(pending_.size());
        // A copy serves as write cursors, because start is still needed for the ranges below.
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (const Pending& p : pending_)
            t.files_[next[p.folder]++] = p.file;
        // Swapping with an empty vector releases the memory, where clear() would keep the
        // capacity.
        std::vector<Pending>().swap(pending_);
        const auto bigger = [](const SpaceFile& a, const SpaceFile& b) { return a.size > b.size; };
        for (std::size_t f = 0; f < n; ++f) {
            folders[f].fileBegin = start[f];
            folders[f].fileEnd = start[f + 1];
            // Stable, so files of equal size stay in the order of the list.
            std::stable_sort(t.files_.begin() + start[f], t.files_.begin() + start[f + 1], bigger);
            for (std::uint32_t i = start[f]; i < start[f + 1]; ++i)
                folders[f].size += t.files_[i].size;
            folders[f].fileCount = start[f + 1] - start[f];
        }
        // A folder is made after its parent, so a pass from the last sums every size bottom-up.
        std::vector<std::uint32_t> kids(n + 1, 0);
        // Visits n - 1 down to 1: the test sees f before the decrement, the body after it. Folder
        // 0 is left out, having no parent to add to.
        for (std::size_t f = n; f-- > 1;) {
            const std::uint32_t parent = folders[f].parent;
            if (parent == SpaceTree::kNone)
                continue;
            // Every folder below f has a higher index and was added already, so f's size is final
            // here.
            folders[parent].size += folders[f].size;
            folders[parent].fileCount += folders[f].fileCount;
            ++kids[parent + 1];
        }
        for (std::size_t f = 0; f < n; ++f)
            kids[f + 1] += kids[f];
        t.children_.resize(kids[n]);
        // The same counting sort as for the files, this time grouping folder indices by parent.
        std::vector<std::uint32_t> at(kids.begin(), kids.end() - 1);
        for (std::uint32_t f = 1; f < n; ++f) {
            if (folders[f].parent != SpaceTree::kNone)
                t.children_[at[folders[f].parent]++] = f;
        }
        for (std::size_t f = 0; f < n; ++f) {
            folders[f].childBegin = kids[f];
            folders[f].childEnd = kids[f + 1];
            // Needs the final sizes from the pass above; subfolders of equal size stay in the
            // order they were made.
            std::stable_sort(
                t.children_.begin() + kids[f], t.children_.begin() + kids[f + 1],
                [&](std::uint32_t a, std::uint32_t b) { return folders[a].size > folders[b].size; });
        }
    }

    std::vector<std::string> roots_;
    std::unordered_map<std::string, std::uint32_t> byPath_;
    // Rows wait here with their folder until finish() groups them.
    std::vector<Pending> pending_;
    SpaceTree tree_;
};

SpaceTree SpaceTree::build(const FileList& list, std::vector<std::string> roots,
                           const std::atomic<bool>& stop) {
    if (roots.empty()) {
        for (const fs::ScanRoot& r : list.scanRoots())
            roots.push_back(r.path);
        if (roots.empty())
            roots.push_back("/");
    }
    return SpaceTreeBuilder(std::move(roots)).take(list, stop);
}

// Climbs to the top and then writes the names in reverse: "/a/", "b", "c" become "/a/b/c/".
std::string SpaceTree::path(std::uint32_t folder) const {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t f = folder; f != kNone; f = folders_[f].parent)
        chain.push_back(f);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::string_view n = name(folders_[*it]);
        out.append(n);
        // A top folder's name is its path, ending with "/"; the top without a name adds nothing.
        if (!n.empty() && n.back() != '/')
            out.push_back('/');
    }
    return out;
}

// The file is not checked against the folder; the caller passes the folder whose file range holds
// it.
std::string SpaceTree::filePath(std::uint32_t folder, std::uint32_t file) const {
    return path(folder) + std::string(name(files_[file]));
}

// Walks the parent links, so the cost grows with the folder's depth and not with the size of the
// tree.
bool SpaceTree::within(std::uint32_t folder, std::uint32_t ancestor) const {
    for (std::uint32_t f = folder; f != kNone; f = folders_[f].parent) {
        if (f == ancestor)
            return true;
    }
    return false;
}

// Uses capacities rather than sizes, since reserved room takes memory too.
std::size_t SpaceTree::bytes() const {
    std::size_t typeBytes = 0;
    for (const std::string& t : types_)
        typeBytes += sizeof(std::string) + t.capacity();
    return folders_.capacity() * sizeof(SpaceFolder) + files_.capacity() * sizeof(SpaceFile) +
           children_.capacity() * sizeof(std::uint32_t) + names_.capacity() + typeBytes;
}

}  // namespace foldrune
