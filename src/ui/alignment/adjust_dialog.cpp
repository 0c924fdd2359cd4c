/*
 * Drives one alignment item's live value. The slider, the edit field and the arrow keys each hand
 * a position or text to the AdjustModel, and any value it returns goes to the radio through
 * CommandModeLink::Start without blocking the window. When an exchange ends, its result goes back
 * to the model, which may return a further value to send. Show then redraws the slider, edit and
 * RSSI from the model. The closing_ flag, set by accept or reject, stops new sends, and both wait
 * on the link before the dialog closes.
 */
#include "ui/alignment/adjust_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "core/base/prompter.h"
#include "core/base/spoken_text.h"
#include "core/base/string_table.h"
#include "core/menus/help_contexts.h"
#include "ui/alignment/command_mode_link.h"
#include "ui/base/qt_text.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

namespace {

// Looks up a string-table entry by id and turns its plain text into a QString; here it is used for
// the busy label.
QString Text(int id) { return Q(tq47::PlainText(tq47::StringText(id))); }

// These ids serve only as object names through Named, so each control can be found as controlN; OK
// and Cancel take control1 and control2 further down.
constexpr int kSliderId = 6438;
constexpr int kEditId = 6436;
constexpr int kMinId = 5545;
constexpr int kMaxId = 5546;
constexpr int kAdjLabelId = 6434;
constexpr int kRssiLabelId = 3621;
constexpr int kRssiId = 3620;

template <typename W>
W* Named(W* widget, int id) {
    // Id 6438 gives "control6438". The widget is returned so the call can sit inside the
    // constructor's initializer list.
    widget->setObjectName(QString("control%1").arg(id));
    return widget;
}

}  // namespace

// min_ and max_ read texts from model_ while they are being built. That works because model_ is
// declared, and so constructed, before them in the header; moving the members around would break
// it.
CAdjustDlg::CAdjustDlg(tq47::CAlignment& state, const tq47::AdjustSetup& setup, CommandModeLink& link,
                       tq47::Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      state_(state),
      model_(state, setup),
      link_(link),
      prompter_(prompter),
      slider_(Named(new QSlider(Qt::Horizontal, this), kSliderId)),
      edit_(Named(new QLineEdit(this), kEditId)),
      min_(Named(new QLabel(Q(model_.MinText()), this), kMinId)),
      max_(Named(new QLabel(Q(model_.MaxText()), this), kMaxId)),
      rssi_(Named(new QLabel("RSSI", this), kRssiLabelId)),
      rssiValue_(Named(new QLabel(this), kRssiId)),
      busy_(new QLabel(Text(tq47::kStrNowLoading), this)),
      ok_(new QPushButton(QTr("OK"), this)),
      cancel_(new QPushButton(QTr("Cancel"), this)),
      busyTimer_(new QTimer(this)) {
    setObjectName("adjustDialog");
    // The item's own name: the dialog has no caption of its own.
    setWindowTitle(Q(tq47::AlignmentDialogModel(state).ItemLabelText(setup.item)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // SliderMoved receives positions only within this range, and PageUp/PageDown and the arrow
    // keys on the slider move by the setup's page and line sizes.
    slider_->setRange(setup.minValue, setup.maxValue);
    slider_->setTickInterval(setup.ticFrequency);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setPageStep(setup.pageSize);
    slider_->setSingleStep(setup.lineSize);
    slider_->setMinimumWidth(360);
    // At most six characters are accepted; the field is sized for five digits plus 16 pixels of
    // padding.
    edit_->setMaxLength(6);
    edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance("00000") + 16);
    edit_->setAlignment(Qt::AlignRight);
    min_->setAlignment(Qt::AlignLeft);
    max_->setAlignment(Qt::AlignRight);
    busy_->setVisible(false);
    ok_->setObjectName("control1");
    cancel_->setObjectName("control2");
    // Enter never presses a button by default: it means the focused control.
    for (QPushButton* b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* grid = new QGridLayout(this);
    auto* adjust = Named(new QLabel(QTr("Adj D/A"), this), kAdjLabelId);
    adjust->setBuddy(edit_);
    // The slider and the field hold the same value; both go by the item's name.
    edit_->setAccessibleName(Q(tq47::SpokenLabel(adjust->text().toStdString())));
    slider_->setAccessibleName(windowTitle());
    grid->addWidget(adjust, 0, 0);
    grid->addWidget(edit_, 0, 1, Qt::AlignLeft);
    grid->addWidget(rssi_, 0, 2, Qt::AlignRight);
    grid->addWidget(rssiValue_, 0, 3);
    grid->addWidget(slider_, 1, 0, 1, 4);
    grid->addWidget(min_, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(max_, 2, 3, Qt::AlignRight | Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(busy_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 3, 0, 1, 4);
    // The RSSI label and value exist in every dialog, but they are shown only when the setup asks
    // for them.
    rssi_->setVisible(setup.showRssi);
    rssiValue_->setVisible(setup.showRssi);

    // valueChanged fires for drags, clicks and keys on the slider. Show blocks this signal while
    // it sets the position, so only the user's moves reach SliderMoved.
    connect(slider_, &QSlider::valueChanged, this, &CAdjustDlg::SliderMoved);
    // textEdited fires only for user edits, never for setText. editChanged_ therefore marks text
    // typed since the last Show, and Typed ignores editingFinished when it is false.
    connect(edit_, &QLineEdit::textEdited, this, [this] { editChanged_ = true; });
    connect(edit_, &QLineEdit::editingFinished, this, &CAdjustDlg::Typed);
    // The filter catches double-clicks and plain Left/Right on the edit field, before QLineEdit
    // would move the cursor.
    edit_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &CAdjustDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CAdjustDlg::reject);
    // Return or Enter on OK or Cancel is caught here, so it goes through Enter instead of the
    // button's own handling.
    ok_->installEventFilter(this);
    cancel_->installEventFilter(this);

    // A value that takes long shows that the window waits for the radio.
    busyTimer_->setSingleShot(true);
    // Because the timer is single-shot, the busy label appears only if the link is still busy
    // kBusyDelayMs after it became busy; short exchanges never flash it.
    connect(busyTimer_, &QTimer::timeout, this, [this] { busy_->setVisible(link_.Busy()); });
    connect(&link_, &CommandModeLink::busyChanged, this, [this](bool busy) {
        if (busy) {
            busyTimer_->start(CommandModeLink::kBusyDelayMs);
        } else {
            // When the link goes idle, a pending timer is stopped as well, so the label cannot
            // show up after the exchange has ended.
            busyTimer_->stop();
            busy_->setVisible(false);
        }
    });
    AttachHelp(this, tq47::help::kDialogBase + kTemplate);
    // The controls are filled from the model before the user can touch them.
    Show();
    edit_->setFocus();
}

void CAdjustDlg::Show() {
    // Without the blocker, setValue would emit valueChanged, SliderMoved would run, and the
    // model's own position would be sent back to the radio.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(model_.Position());
    edit_->setText(Q(model_.EditText()));
    // setText has just replaced any typed text, so nothing is left to commit.
    editChanged_ = false;
    rssiValue_->setText(Q(model_.RssiText()));
}

// Starts an exchange without waiting. The first callable runs SendLiveValue on the port and keeps
// the result in lastSend_. The second runs after the exchange ends: it hands the sent value and
// that result to the model, sends the further value the model may return, and redraws. Values thus
// go out one exchange at a time.
void CAdjustDlg::Send(int value) {
    const int item = model_.Setup().item;
    const bool started = link_.Start(
        [this, item, value](tq47::Transport& port, const tq47::CancelToken& cancel) {
            lastSend_ = tq47::SendLiveValue(state_, port, cancel, item, value);
        },
        [this, value] {
            const tq47::LiveValueResult result = lastSend_;
            // The check on closing_ ends the chain once accept or reject has run, so the link's
            // Wait there has no new exchange to wait for.
            if (const auto next = model_.SendEnded(value, result); next && !closing_) {
                Send(*next);
            }
            Show();
        });
    // Nothing else runs on the link while the dialog is open; should it, the
    // value counts as not taken.
    if (!started) {
        // The model always hears the end of every value it handed out, even one that never reached
        // the link.
        model_.SendEnded(value, tq47::LiveValueResult{});
        Show();
    }
}

// The model decides whether this position yields a value to send; an empty result sends nothing.
// Either way the controls are redrawn, and focus returns to the edit field so Enter and the arrow
// keys keep acting on it.
void CAdjustDlg::SliderMoved(int position) {
    if (closing_) return;
    if (const auto value = model_.SliderMoved(position)) Send(*value);
    Show();
    edit_->setFocus();
}

void CAdjustDlg::Typed() {
    // Only text edited since the last Show is parsed. Clearing the flag first means a second
    // editingFinished, Enter or double-click for the same text does nothing.
    if (!editChanged_ || closing_) return;
    editChanged_ = false;
    // The model parses the text; an unusable text sends nothing, and Show puts the model's own
    // text back in the field.
    if (const auto value = model_.ValueTyped(edit_->text().toStdString())) Send(*value);
    Show();
}

bool CAdjustDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::MouseButtonDblClick) {
        Typed();
    } else if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key counts only without modifiers, so Shift+Left and similar keys still select text in
        // the field.
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && key->modifiers() == Qt::NoModifier) {
            if (!closing_) {
                Typed();
                // Any typed text is committed first, then the model steps from the result by +1
                // for Right or -1 for Left. The key is swallowed even while closing, so the cursor
                // never moves on these keys.
                if (const auto value = model_.ArrowKey(key->key() == Qt::Key_Right ? 1 : -1)) Send(*value);
                Show();
            }
            return true;
        }
    } else if ((watched == ok_ || watched == cancel_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Enter(watched);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAdjustDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter anywhere goes to the focused control; other keys keep QDialog's handling, which
        // includes Escape calling reject.
        Enter(focusWidget());
    } else {
        QDialog::keyPressEvent(event);
    }
}

void CAdjustDlg::Enter(QObject* on) {
    if (on == ok_) {
        // Yes accepts, keeping the value the radio took; any other answer rejects.
        if (prompter_.Ask(tq47::kMsgSaveAligned, {}, tq47::Buttons::kYesNo) == tq47::Answer::kYes) {
            accept();
        } else {
            reject();
        }
    } else if (on == cancel_) {
        reject();
    } else if (on == edit_) {
        Typed();
    }
}

// A second call returns at once.
void CAdjustDlg::accept() {
    if (closing_) return;
    // Typed must run before closing_ is set, because afterwards it would ignore the text still
    // typed in the field.
    Typed();
    closing_ = true;
    // OK keeps what the radio took: the value on its way is waited for.
    link_.Wait();
    QDialog::accept();
}

void CAdjustDlg::reject() {
    // Reject does not call Typed, so text typed but not committed is dropped.
    if (closing_) return;
    closing_ = true;
    if (link_.Busy()) link_.Cancel();
    // The wait happens whether or not a cancel was sent. The exchange's callables capture this
    // dialog, so it must not close while one can still run.
    link_.Wait();
    QDialog::reject();
}
