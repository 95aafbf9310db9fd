#include "filelist/ApplyScan.h"

#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "filelist/FileSize.h"
#include "filelist/FileTimes.h"
#include "util/Format.h"

namespace foldrune {

ScanTotals applyScan(FileList& lv1, ScanResult&& result, IconCache& imageList1, std::int64_t now) {
    std::vector<std::uint32_t> kindOf;
    kindOf.reserve(result.kinds.size());
    for (const FileKind& k : result.kinds) {
        const std::uint32_t kind = lv1.internKind(k.ext, k.type);
        if (lv1.kindImage(kind) < 1) {
            const std::string key = IconCache::kindKey(k.ext, k.type);
            int image = imageList1.查找ImageList1(key);
            if (image < 1)
                image = imageList1.添加ICON到ImageList1(key, k.iconName, k.genericIconName);
            lv1.setKindImage(kind, image > 0 ? image : 0);
        }
        kindOf.push_back(kind);
    }
    lv1.appendScan(result, kindOf, now);
    ScanTotals totals{result.mScanDirCount, result.mScanTotalBytes};
    result.release();
#ifdef __GLIBC__
    // The walk's records and listings were freed in large numbers; hand the pages back.
    ::malloc_trim(0);
#endif
    return totals;
}

ScanHeaderTexts scanStartLabels() {
    return {"文件总数：", "目录总数：", "目录大小：KB", "", "扫描文件所用时间：秒"};
}

ScanHeaderTexts scanEndLabels(const ScanTotals& totals, std::size_t rows, int kinds, double seconds) {
    return {"文件总数：" + std::to_string(rows), "目录总数：" + std::to_string(totals.mScanDirCount),
            "目录大小：" + 格式化文件大小(totals.mScanTotalBytes), "文件种类：" + std::to_string(kinds),
            "扫描文件所用时间：" + formatNumber(seconds, 1, false) + "秒"};
}

std::string scanDoneStatus(std::int64_t now) {
    return "扫描目录完成." + formatGeneralDateTime(now);
}

}  // namespace foldrune
