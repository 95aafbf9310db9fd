#include "filelist/ui/HeaderStrip.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "util/ui/Colours.h"
#include "util/ui/Fonts.h"
#include "util/ui/Twips.h"

namespace foldrune {

namespace {

QLabel* addLabel(QHBoxLayout* strip, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), strip->parentWidget());
    label->setObjectName(QString::fromUtf8(name));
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

    auto* strip = new QHBoxLayout(this);
    strip->setContentsMargins(twipsToPixels(this, 50), 0, twipsToPixels(this, 50), 0);
    strip->setSpacing(twipsToPixels(this, 300));
    QLabel* title = addLabel(strip, "Label7", "文件列表：");
    makeTitleLabel(title, QPalette::Base);
    files_ = addLabel(strip, "Label8", "文件总数：0");
    folders_ = addLabel(strip, "Label9", "目录总数：0");
    size_ = addLabel(strip, "Label10", "目录大小：0KB");
    kinds_ = addLabel(strip, "Label3", "文件种类：0");
    seconds_ = addLabel(strip, "Label11", "扫描文件所用时间：秒");
    strip->addStretch(1);
    check1_ = new QCheckBox(QStringLiteral("自动清空文件列表"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setChecked(true);
    strip->addWidget(check1_);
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
}

bool HeaderStrip::autoClear() const {
    return check1_->isChecked();
}

}  // namespace foldrune
