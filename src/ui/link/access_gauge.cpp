#include "ui/link/access_gauge.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/base/string_table.h"
#include "core/menus/help_contexts.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

namespace {

constexpr int kCancelId = 1178;
constexpr int kPromptId = 1190;
// The progress bar's place in the client area, as the range notice makes it.
const QRect kBarRect(QPoint(30, 80), QPoint(300, 100) - QPoint(1, 1));

QString StringText(int stringId) { return QString::fromStdString(tq47::PlainText(tq47::FormatString(stringId, {}))); }

}  // namespace

CAccessGaugeDlg::CAccessGaugeDlg(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel(this)),
      note_(new QLabel(this)),
      cancel_(new QPushButton(QTr("Cancel"), this)) {
    setObjectName("accessGauge");
    setWindowTitle(QTr("Access Gauge"));
    setFixedSize(330, 170);
    prompt_->setObjectName(QString("control%1").arg(kPromptId));
    prompt_->setGeometry(30, 16, 270, 56);
    prompt_->setWordWrap(true);
    prompt_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    note_->setGeometry(30, 102, 270, 30);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = note_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note_->setFont(small);
    cancel_->setObjectName(QString("control%1").arg(kCancelId));
    cancel_->setGeometry(125, 134, 80, 26);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &CAccessGaugeDlg::reject);
    AttachHelp(this, tq47::help::kDialogBase + kTemplate);
}

void CAccessGaugeDlg::Reset() {
    setWindowTitle(QTr("Access Gauge"));
    prompt_->clear();
    note_->clear();
    delete bar_;
    cancelling_ = false;
}

void CAccessGaugeDlg::reject() {
    if (cancelling_) return;
    cancelling_ = true;
    // The worker sees the request at its next cancel check, at most a read
    // timeout away; its notices and message boxes are served until then.
    emit cancelRequested();
    QDialog::reject();
}

void CAccessGaugeDlg::OnTitle(int stringId) { setWindowTitle(StringText(stringId)); }

void CAccessGaugeDlg::OnPrompt(int stringId) { prompt_->setText(StringText(stringId)); }

void CAccessGaugeDlg::OnRange(int range) {
    // Each range notice makes a fresh bar.
    delete bar_;
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QString("control%1").arg(kProgressId));
    bar_->setGeometry(kBarRect);
    bar_->setTextVisible(false);
    bar_->setRange(0, range);
    bar_->setValue(0);
    bar_->show();
}

void CAccessGaugeDlg::OnPos(int pos) {
    if (bar_) bar_->setValue(pos);
}

void CAccessGaugeDlg::OnNote(int stringId) { note_->setText(StringText(stringId)); }

void CAccessGaugeDlg::OnDone() {
    // A cancel under way ends the gauge as cancelled.
    if (cancelling_) return;
    accept();
}
