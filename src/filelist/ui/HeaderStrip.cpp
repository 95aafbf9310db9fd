// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/ui/HeaderStrip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "filelist/ApplyScan.h"
#include "text/SizeFormat.h"
#include "widgets/Colours.h"
#include "widgets/Fonts.h"
#include "widgets/Twips.h"

namespace foldrune {

namespace {

// The least gap between two texts, in pixels.
constexpr int kLeastGap = 4;

QLabel* addLabel(QHBoxLayout* strip, const char* name, const QString& text) {
    auto* label = new QLabel(text, strip->parentWidget());
    label->setObjectName(QString::fromUtf8(name));
    // Narrower than its text only when the gaps are already at their least.
    label->setMinimumWidth(1);
    strip->addWidget(label);
    return label;
}

}  // namespace

HeaderStrip::HeaderStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture2"));
    setAutoFillBackground(true);
    setAccessibleName(tr("文件列表："));
    applyColours();
    followPalette(this, [this] { applyColours(); });

    strip_ = new QHBoxLayout(this);
    strip_->setContentsMargins(twipsToPixels(this, 50), 0, twipsToPixels(this, 50), 0);
    strip_->setSpacing(twipsToPixels(this, 300));
    QLabel* title = addLabel(strip_, "Label7", tr("文件列表："));
    makeTitleLabel(title, QPalette::Base);
    files_ = addLabel(strip_, "Label8", tr(kFilesCaption).arg(0));
    folders_ = addLabel(strip_, "Label9", tr(kFoldersCaption).arg(0));
    size_ = addLabel(strip_, "Label10", tr(kSizeCaption).arg(QStringLiteral("0KB")));
    kinds_ = addLabel(strip_, "Label3", tr(kKindsCaption).arg(0));
    seconds_ = addLabel(strip_, "Label11", tr(kSecondsCaption).arg(QString()));
    used_ = addLabel(strip_, "usedSpaceLabel", QString());
    freed_ = addLabel(strip_, "freedSpaceLabel", QString());
    texts_ = {title, files_, folders_, size_, kinds_, seconds_, used_, freed_};
    strip_->addStretch(1);
    check1_ = new QCheckBox(tr("自动清空文件列表"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setChecked(true);
    strip_->addWidget(check1_);
    setSpace(0, 0);
}

void HeaderStrip::resizeEvent(QResizeEvent* event) {
    fitGaps();
    QWidget::resizeEvent(event);
}

void HeaderStrip::fitGaps() {
    // The designed texts first; the space figures (the last two texts) are shown only where they
    // fit with the least gaps, the figure of the selection giving way first.
    const QMargins margins = strip_->contentsMargins();
    int natural = margins.left() + margins.right() + check1_->sizeHint().width();
    const qsizetype designed = texts_.size() - 2;
    for (qsizetype i = 0; i < designed; ++i)
        natural += texts_[i]->sizeHint().width();
    int gaps = static_cast<int>(designed) + 1;
    for (QLabel* figure : {used_, freed_}) {
        const int wider = natural + figure->sizeHint().width();
        const bool fits = wider + (gaps + 1) * kLeastGap <= width();
        if (figure->isVisibleTo(this) != fits)
            figure->setVisible(fits);
        if (!fits) {
            freed_->setVisible(false);
            break;
        }
        natural = wider;
        ++gaps;
    }
    const int gap = std::clamp((width() - natural) / gaps, kLeastGap, twipsToPixels(this, 300));
    if (gap != strip_->spacing())
        strip_->setSpacing(gap);
}

void HeaderStrip::applyColours() {
    // The list's colours: white with dark text on a light palette, as designed, and the palette's
    // dark base with light text on a dark one. The labels and Check1 draw with WindowText.
    const QPalette app = applicationPalette();
    QPalette pal = palette();
    const QColor base = app.color(QPalette::Base);
    pal.setColor(QPalette::Window, isLight(base) ? QColor(Qt::white) : base);
    pal.setColor(QPalette::WindowText, app.color(QPalette::Text));
    setPalette(pal);
}

void HeaderStrip::setTexts(const ScanHeaderTexts& texts) {
    const std::pair<QLabel*, const std::string*> targets[] = {{files_, &texts.files},
                                                              {folders_, &texts.folders},
                                                              {size_, &texts.size},
                                                              {kinds_, &texts.kinds},
                                                              {seconds_, &texts.seconds}};
    for (const auto& [label, text] : targets) {
        if (!text->empty())
            label->setText(QString::fromStdString(*text));
    }
    fitGaps();
}

void HeaderStrip::setSpace(std::uint64_t used, std::uint64_t freedBySelection) {
    used_->setText(tr("实际占用：%1").arg(QString::fromStdString(格式化文件大小(static_cast<double>(used)))));
    freed_->setText(tr("删除选中项可释放：%1")
                        .arg(QString::fromStdString(格式化文件大小(static_cast<double>(freedBySelection)))));
    fitGaps();
}

bool HeaderStrip::autoClear() const {
    return check1_->isChecked();
}

}  // namespace foldrune
