// SPDX-License-Identifier: GPL-3.0-or-later
#include "copymove/SameNamePolicy.h"

#include <QtGlobal>
#include <charconv>

namespace foldrune {

namespace {

// Turns an option number into a policy, and a policy with the stamps of source and target into a
// placement. Captions lie in policy order from index 0, so policy n has caption n - 1. They are
// only marked for translation here: the caller translates what policyCaption returns, in the same
// context.
constexpr const char* kCaptions[kPolicyCount] = {
    QT_TRANSLATE_NOOP("foldrune::SameNamePolicy", "跳过"),
    QT_TRANSLATE_NOOP("foldrune::SameNamePolicy", "覆盖"),
    QT_TRANSLATE_NOOP("foldrune::SameNamePolicy", "自动重命名"),
    QT_TRANSLATE_NOOP("foldrune::SameNamePolicy", "文件大小和修改时间均相同：覆盖；否则：自动重命名"),
    QT_TRANSLATE_NOOP("foldrune::SameNamePolicy", "文件大小相同：覆盖；否则：自动重命名"),
};

}  // namespace

const char* policyCaption(int index) {
    return index >= 1 && index <= kPolicyCount ? kCaptions[index - 1] : "";
}

std::optional<SameNamePolicy> policyFromIndex(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "4x" parses as 4 but stops before the x, so the end test refuses it; an empty text fails in
    // from_chars. The range test guards the cast, which would accept any int.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kPolicyCount)
        return std::nullopt;
    return static_cast<SameNamePolicy>(value);
}

Placement decidePlacement(SameNamePolicy policy, const FileStamp& source,
                          const std::optional<FileStamp>& target) {
    if (!target)
        return Placement::Copy;
    const bool sameSize = !target->folder && target->size == source.size;
    switch (policy) {
        case SameNamePolicy::Skip:
            return Placement::Skip;
        case SameNamePolicy::Overwrite:
            return Placement::Overwrite;
        case SameNamePolicy::Rename:
            return Placement::Rename;
        case SameNamePolicy::OverwriteWhenSizeAndTimeMatch:
            return sameSize && target->mtime == source.mtime ? Placement::Overwrite : Placement::Rename;
        case SameNamePolicy::OverwriteWhenSizeMatches:
            return sameSize ? Placement::Overwrite : Placement::Rename;
    }
    // Reached only with a value outside the enum: the source is then left alone.
    return Placement::Skip;
}

}  // namespace foldrune
