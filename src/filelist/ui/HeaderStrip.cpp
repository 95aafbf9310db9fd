#include "filelist/ui/HeaderStrip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "filelist/FileSize.h"
#include "util/ui/Colours.h"
#include "util/ui/Fonts.h"
#include "util/ui/Twips.h"

namespace foldrune {

namespace {

// The least gap between two texts, in pixels.
constexpr int kLeastGap = 4;

QLabel* addLabel(QHBoxLayout* strip, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), strip->parentWidget());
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
    setAccessibleName(QStringLiteral("文件列表："));
    applyColours();
    followPalette(this, [this] { applyColours(); });

    strip_ = new QHBoxLayout(this);
    strip_->setContentsMargins(twipsToPixels(this, 50), 0, twipsToPixels(this, 50), 0);
    strip_->setSpacing(twipsToPixels(this, 300));
    QLabel* title = addLabel(strip_, "Label7", "文件列表：");
    makeTitleLabel(title, QPalette::Base);
    files_ = addLabel(strip_, "Label8", "文件总数：0");
    folders_ = addLabel(strip_, "Label9", "目录总数：0");
    size_ = addLabel(strip_, "Label10", "目录大小：0KB");
    kinds_ = addLabel(strip_, "Label3", "文件种类：0");
    seconds_ = addLabel(strip_, "Label11", "扫描文件所用时间：秒");
    used_ = addLabel(strip_, "Label12", "");
    freed_ = addLabel(strip_, "Label13", "");
    texts_ = {title, files_, folders_, size_, kinds_, seconds_, used_, freed_};
    strip_->addStretch(1);
    check1_ = new QCheckBox(QStringLiteral("自动清空文件列表"), this);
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
    used_->setText(QString::fromStdString("实际占用：" + 格式化文件大小(static_cast<double>(used))));
    freed_->setText(
        QString::fromStdString("删除选中项可释放：" + 格式化文件大小(static_cast<double>(freedBySelection))));
    fitGaps();
}

bool HeaderStrip::autoClear() const {
    return check1_->isChecked();
}

}  // namespace foldrune
