// SPDX-License-Identifier: GPL-3.0-or-later
#include "duplicates/DuplicateSearch.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "duplicates/ContentHash.h"
#include "duplicates/Logging.h"
#include "fs/Paths.h"
#include "text/Translate.h"
#include "walk/WalkTree.h"

namespace foldrune {

namespace {

// Finds groups of files with equal content by narrowing in steps. Listing walks each folder and
// stores compact records, sameSizeFiles keeps sizes found on at least two inodes, Hashing compares
// partial hashes first and reads in full only the files that still match, and groupOf turns the
// survivors into results. Candidates refer to records by index and groups refer to candidates by
// pointer, so neither vector may change once hashing begins. Grouping and cache lookups run on the
// calling thread, which also takes a share of the hashing. A raised stop cuts the stages short and
// leaves the result without groups.
constexpr const char* kSearching = QT_TRANSLATE_NOOP("foldrune::DuplicateSearch", "查找重复文件：");
// QT_TRANSLATE_NOOP only marks the text for extraction and leaves it as it is, so it must still go
// through translated() with the same context when used.
constexpr const char* kComparing = QT_TRANSLATE_NOOP("foldrune::DuplicateSearch", "正在比较文件内容...");

// One file as the walk listed it: its folder by number, its name in the name arena.
struct Listed {
    std::uint32_t folder = 0;
    std::uint32_t nameLength = 0;
    // An offset and not a pointer, because the arena may move in memory as names are appended.
    std::uint64_t nameAt = 0;
    ContentStamp stamp;
    std::int64_t modified = 0;
};

// A file whose size it shares with another, on its way through the two hashes.
struct Candidate {
    std::size_t listed = 0;
    Hash128 partial;
    Hash128 full;
    // Set when the full hash came from the cache or equals the partial one; it keeps the file out
    // of the second reading pass. full() fills the hash without setting it.
    bool hasFull = false;
    // Cleared when a read fails or is stopped; groupsBy leaves such files out.
    bool ok = true;
    bool read = false;  // its content was read by this search
};

// Collects the files of all walked folders. Each folder path is stored once and the names share
// one string, so a record stays small and full paths are built only on demand by pathOf.
class Listing {
  public:
    Listing(const std::atomic<bool>& stop, ProgressSink& progress) : stop_(stop), progress_(progress) {}

    void walk(const std::string& root) {
        walk::WalkOptions options;
        options.fileNames = true;
        options.statFiles = true;  // read on the walk's reading threads, beside this one
        const std::string searching = translated("foldrune::DuplicateSearch", kSearching);
        options.statusPrefix = searching;
        walk::walkTree(root, options, stop_, [this](const walk::Folder& f) { return visit(f); });
    }

    std::string pathOf(const Listed& l) const {
        std::string path = folders_[l.folder];
        path.push_back('/');
        path.append(names_, l.nameAt, l.nameLength);
        return path;
    }

    std::vector<Listed>& files() { return files_; }

  private:
    // Keeps the folder's regular files that are not empty.
    bool visit(const walk::Folder& folder) {
        if (folder.isLink())
            return false;
        progress_.status(folder.status());
        progress_.counted(1, folder.fileCount());
        if (!folder.listed() || folder.fileCount() == 0)
            return true;
        // The number the folder will have if it is added below. It is added only when a file was
        // kept, so folders without kept files take no place and the numbers stay in step with
        // folders_.
        const auto folderNumber = static_cast<std::uint32_t>(folders_.size());
        bool kept = false;
        for (std::uint32_t i = 0; i < folder.fileCount(); ++i) {
            // Tests stop at files 63, 127, 191 and so on, not at each one. The break still lets
            // the folder be added below, which the records already made for it need.
            if ((i & 63) == 63 && stop_.load(std::memory_order_relaxed))
                break;
            const walk::FileEntry file = folder.file(i);
            if (!file.present || !file.info.regular || file.info.size == 0)
                continue;
            const fs::FileInfo& info = file.info;
            Listed l;
            l.folder = folderNumber;
            l.nameAt = names_.size();
            l.nameLength = static_cast<std::uint32_t>(file.name.size());
            l.stamp = {info.device, info.inode, info.size, info.modifiedNs, info.changedNs};
            l.modified = info.modified;
            names_.append(file.name);
            files_.push_back(l);
            kept = true;
        }
        if (kept) {
            const std::string_view base = fs::withoutTrailingSlash(folder.path());
            // The root is stored as an empty string because pathOf adds the slash itself: it gives
            // "/name" and not "//name".
            folders_.emplace_back(base == "/" ? std::string() : std::string(base));
        }
        return true;
    }

    const std::atomic<bool>& stop_;
    ProgressSink& progress_;
    std::vector<std::string> folders_;
    std::string names_;
    std::vector<Listed> files_;
};

// The files that share their size with another file, each inode once (its first listing kept).
std::vector<Candidate> sameSizeFiles(const std::vector<Listed>& files) {
    std::vector<std::size_t> order(files.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting brings equal sizes together and, within them, the listings of one inode next to each
    // other. The index as last key puts the first listing in front, which is the one kept.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ContentStamp &x = files[a].stamp, &y = files[b].stamp;
        if (x.size != y.size)
            return x.size < y.size;
        if (x.device != y.device)
            return x.device < y.device;
        if (x.inode != y.inode)
            return x.inode < y.inode;
        return a < b;
    });
    std::vector<Candidate> out;
    std::vector<std::size_t> run;
    for (std::size_t k = 0; k < order.size();) {
        const std::uint64_t size = files[order[k]].stamp.size;
        run.clear();
        for (; k < order.size() && files[order[k]].stamp.size == size; ++k) {
            const ContentStamp& s = files[order[k]].stamp;
            // Comparing with the last kept entry is enough, as equal inodes are neighbours. With
            // sizes 5, 7, 5, 5 and inodes 10, 11, 12, 10 on one device, the order is 0, 3, 2, 1:
            // entry 3 repeats the inode of 0 and falls out, 0 and 2 become candidates, and the
            // single file of size 7 is dropped.
            if (run.empty() || files[run.back()].stamp.device != s.device ||
                files[run.back()].stamp.inode != s.inode)
                run.push_back(order[k]);
        }
        if (run.size() >= 2) {
            for (std::size_t i : run)
                out.push_back(Candidate{i, {}, {}, false, true, false});
        }
    }
    return out;
}

// Files hashed at once: one per core, at most four. Reading from the page cache, two threads hash
// no faster than one on two cores; reading from the disk, they keep it busier (6 to 22 % faster).
unsigned threadCount(unsigned asked) {
    if (asked > 0)
        return asked;
    // hardware_concurrency may answer 0 when the number is not known, hence the lower bound of
    // one.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, 4u);
}

// Runs work(item, reader) for each item on up to `threads` threads, until stop is raised.
template <class Work>
void forEachFile(std::vector<Candidate*>& items, unsigned threads, const std::atomic<bool>& stop,
                 std::vector<HashReader>& readers, Work work) {
    // The shared counter hands each index to exactly one thread, so an item needs no lock of its
    // own. Items not reached when stop is raised keep the state they came with.
    std::atomic<std::size_t> next{0};
    auto run = [&](HashReader& reader) {
        for (std::size_t i = next++; i < items.size(); i = next++) {
            if (stop.load(std::memory_order_relaxed))
                return;
            work(*items[i], reader);
        }
    };
    // Never more threads than items, and at least one. The readers vector must hold at least as
    // many readers as the threads asked for, since thread t uses readers[t].
    const unsigned n =
        std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(1, items.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < n; ++t)
        pool.emplace_back(run, std::ref(readers[t]));
    // The calling thread works as number 0, so one item, or none, starts no further thread.
    run(readers[0]);
    for (std::thread& t : pool)
        t.join();
}

// Groups candidates (ok ones only) of equal size and equal key; answers the groups of two or more.
template <class Key>
std::vector<std::vector<Candidate*>> groupsBy(std::vector<Candidate*>& items,
                                              const std::vector<Listed>& files, Key key) {
    std::vector<Candidate*> ok;
    for (Candidate* c : items) {
        if (c->ok)
            ok.push_back(c);
    }
    std::sort(ok.begin(), ok.end(), [&](const Candidate* a, const Candidate* b) {
        const std::uint64_t sa = files[a->listed].stamp.size, sb = files[b->listed].stamp.size;
        // Size stays part of the order and of the group test because a partial hash does not cover
        // the length: a 1 MB and a 2 MB file can share their first and last 16 KiB.
        if (sa != sb)
            return sa < sb;
        const Hash128 &ka = key(*a), &kb = key(*b);
        if (ka.low != kb.low)
            return ka.low < kb.low;
        if (ka.high != kb.high)
            return ka.high < kb.high;
        return a->listed < b->listed;
    });
    std::vector<std::vector<Candidate*>> out;
    for (std::size_t k = 0; k < ok.size();) {
        std::size_t end = k + 1;
        while (end < ok.size() && files[ok[end]->listed].stamp.size == files[ok[k]->listed].stamp.size &&
               key(*ok[end]) == key(*ok[k]))
            ++end;
        if (end - k >= 2)
            out.emplace_back(ok.begin() + static_cast<std::ptrdiff_t>(k),
                             ok.begin() + static_cast<std::ptrdiff_t>(end));
        k = end;
    }
    return out;
}

// Runs the two hashing passes over the candidates, with the cache consulted first and updated as
// files are read. The cache pointer may be null, in which case every candidate is read.
class Hashing {
  public:
    Hashing(Listing& listing, HashCache* cache, unsigned threads, const std::atomic<bool>& stop,
            DuplicateSearchResult& result)
        : listing_(listing),
          cache_(cache),
          threads_(threads),
          stop_(stop),
          result_(result),
          readers_(threads) {}

    // Both hashes of the candidates; answers the groups of equal full hashes.
    std::vector<std::vector<Candidate*>> run(std::vector<Candidate>& candidates) {
        // What the cache holds is taken on this thread, before any thread starts: a second search
        // over unchanged files reads nothing and starts none.
        std::vector<Candidate*> all, unknown;
        // Pointers into the caller's vector are kept from here on, and the answered groups hold
        // them too, so the vector must outlive those groups and not be resized.
        for (Candidate& c : candidates) {
            all.push_back(&c);
            if (!fromCache(c))
                unknown.push_back(&c);
        }
        forEachFile(unknown, threads_, stop_, readers_,
                    [this](Candidate& c, HashReader& r) { partial(c, r); });
        std::vector<Candidate*> samePartial, second;
        // Grouping takes in all candidates, not just those read now, so a file known from the
        // cache can still match a new one. A file whose partial hash is alone in its size cannot
        // have a copy and is not read in full.
        for (auto& group : groupsBy(all, listing_.files(),
                                    [](const Candidate& c) -> const Hash128& { return c.partial; })) {
            for (Candidate* c : group) {
                samePartial.push_back(c);
                if (!c->hasFull)
                    second.push_back(c);
            }
        }
        // The biggest files first, so the threads end together.
        std::sort(second.begin(), second.end(),
                  [this](const Candidate* a, const Candidate* b) { return sizeOf(*a) > sizeOf(*b); });
        forEachFile(second, threads_, stop_, readers_, [this](Candidate& c, HashReader& r) { full(c, r); });
        // Every hashing thread has been joined by now, so the readers' counts and the read marks
        // can be summed without a lock.
        for (const HashReader& r : readers_)
            result_.bytesRead += r.bytesRead();
        for (const Candidate& c : candidates)
            result_.filesHashed += c.read ? 1 : 0;
        // Unless stop was raised, each file here has its full hash by now or has been marked not
        // ok, so no unfilled hash is compared.
        return groupsBy(samePartial, listing_.files(),
                        [](const Candidate& c) -> const Hash128& { return c.full; });
    }

  private:
    std::uint64_t sizeOf(const Candidate& c) const { return listing_.files()[c.listed].stamp.size; }

    // Takes the file's hashes from the cache; false when it holds no first hash of it.
    bool fromCache(Candidate& c) {
        if (!cache_)
            return false;
        const ContentStamp& stamp = listing_.files()[c.listed].stamp;
        const CachedHashes kept = cache_->find(stamp);
        if (!kept.hasPartial)
            return false;
        c.partial = kept.partial;
        if (kept.hasFull)
            setFull(c, kept.full);
        else if (partialCoversAll(stamp.size))
            setFull(c, c.partial);
        return true;
    }

    // Runs on several threads at once, each with its own candidate and reader. The cache's store
    // calls are therefore made concurrently, and whoever changes HashCache must keep that
    // possible.
    void partial(Candidate& c, HashReader& reader) {
        const Listed& l = listing_.files()[c.listed];
        const FileIdentity id{l.stamp.device, l.stamp.inode, l.stamp.size};
        c.ok = reader.partialHash(listing_.pathOf(l), id, c.partial) == HashResult::Done;
        c.read = true;
        if (!c.ok) {
            countSkipped();
            return;
        }
        if (cache_)
            cache_->storePartial(l.stamp, c.partial);
        // No storeFull is needed for such a short file: fromCache derives the full hash from the
        // stored partial one next time.
        if (partialCoversAll(l.stamp.size))
            setFull(c, c.partial);
    }

    void full(Candidate& c, HashReader& reader) {
        const Listed& l = listing_.files()[c.listed];
        const FileIdentity id{l.stamp.device, l.stamp.inode, l.stamp.size};
        const HashResult r = reader.fullHash(listing_.pathOf(l), id, stop_, c.full);
        // A stopped read is neither a skipped file nor a hashed one. Clearing ok keeps the
        // unfilled full hash out of the groups.
        if (r == HashResult::Stopped) {
            c.ok = false;
            return;
        }
        c.ok = r == HashResult::Done;
        c.read = true;
        if (!c.ok)
            countSkipped();
        if (c.ok && cache_)
            cache_->storeFull(l.stamp, c.full);
    }

    static void setFull(Candidate& c, const Hash128& hash) {
        c.full = hash;
        c.hasFull = true;
    }

    void countSkipped() {
        // filesSkipped is the one result field the hashing threads write directly, so it needs the
        // lock.
        std::lock_guard lock(countMutex_);
        ++result_.filesSkipped;
    }

    Listing& listing_;
    HashCache* cache_;
    unsigned threads_;
    const std::atomic<bool>& stop_;
    DuplicateSearchResult& result_;
    // One reader per thread, so that no buffer is shared. They live through both passes, and their
    // byte counts cover the two together.
    std::vector<HashReader> readers_;
    std::mutex countMutex_;
};

// Expects at least one member, as it takes the size from the first; groupsBy answers only groups
// of two or more.
DuplicateGroup groupOf(const std::vector<Candidate*>& members, Listing& listing) {
    DuplicateGroup g;
    g.size = listing.files()[members.front()->listed].stamp.size;
    for (const Candidate* c : members) {
        const Listed& l = listing.files()[c->listed];
        g.files.push_back(DuplicateFile{listing.pathOf(l), l.stamp, l.modified});
    }
    // Path order decides which file is at the front, and findDuplicates breaks ties between groups
    // by that path.
    std::sort(g.files.begin(), g.files.end(),
              [](const DuplicateFile& a, const DuplicateFile& b) { return a.path < b.path; });
    return g;
}

}  // namespace

// Walks the folders while the cache loads beside it, then hashes, saves the cache and sorts the
// groups by the space they would free. A cache that cannot be saved is reported in cacheError and
// does not make the search fail.
DuplicateSearchResult findDuplicates(const std::vector<std::string>& folders,
                                     const DuplicateSearchOptions& options, const std::atomic<bool>& stop,
                                     ProgressSink& progress) {
    DuplicateSearchResult result;
    // The cache is read beside the walk.
    HashCache cache;
    // Declared after the cache, so it is destroyed and joined first; the loading thread never
    // outlives the cache it fills.
    std::jthread loading;  // joined on the way out whatever happens
    if (!options.cachePath.empty())
        loading = std::jthread([&cache, &options] { cache.load(options.cachePath); });
    Listing listing(stop, progress);
    // Folders may overlap: a file reached twice is listed twice here, and sameSizeFiles later
    // keeps its first listing.
    for (const std::string& folder : folders) {
        result.roots.push_back(fs::ScanRoot::of(folder));
        listing.walk(folder);
        if (stop.load())
            break;
    }
    result.filesListed = listing.files().size();
    std::vector<Candidate> candidates = sameSizeFiles(listing.files());

    HashCache* kept = nullptr;
    if (loading.joinable()) {
        // The load must have ended before Hashing looks anything up. When stop was raised by now,
        // the cache is neither used nor saved.
        loading.join();
        if (!stop.load())
            kept = &cache;
    }
    progress.status(translated("foldrune::DuplicateSearch", kComparing));
    Hashing hashing(listing, kept, threadCount(options.threads), stop, result);
    std::vector<std::vector<Candidate*>> groups = hashing.run(candidates);
    // Read once, after hashing, so that the save and the early return agree. Candidates a stopped
    // pass never reached still count as ok with unfilled hashes, so the groups made from them mean
    // nothing and are not passed on.
    result.stopped = stop.load();
    if (kept) {
        const FileReplaceResult saved = cache.save(options.cachePath, /*onlySeen=*/!result.stopped);
        if (!saved.replaced) {
            qCDebug(lcDuplicates, "the hash cache %s could not be saved: %s", options.cachePath.c_str(),
                    saved.error.c_str());
            result.cacheError = saved.error;
        }
    }
    qCDebug(lcDuplicates, "%zu files listed, %zu of a size shared with another, %zu groups of copies%s",
            result.filesListed, candidates.size(), groups.size(), result.stopped ? " (stopped)" : "");
    if (result.stopped)
        return result;
    for (const auto& members : groups)
        result.groups.push_back(groupOf(members, listing));
    std::sort(result.groups.begin(), result.groups.end(),
              [](const DuplicateGroup& a, const DuplicateGroup& b) {
                  // Three files of 10 MB spare 20 MB and come before two files of 15 MB, which
                  // spare 15 MB. Equal amounts go by the first path, so the order does not vary
                  // between runs.
                  if (a.spare() != b.spare())
                      return a.spare() > b.spare();
                  return a.files.front().path < b.files.front().path;
              });
    return result;
}

}  // namespace foldrune
