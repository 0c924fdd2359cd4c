/*
 * Shows the ALIGNMENT dialog for the dialog step of an AlignmentSequence: group and channel lists,
 * five channel information labels, and the alignment items with read-only values and START
 * buttons. ShowAll sets every widget's text, enabled state and tooltip from the
 * AlignmentDialogModel after each change. Channel selection, item start and end, and the D/A store
 * all run through CommandModeLink::Run. Each caller gives up the dialog when its wait fails or
 * ending_ was set meanwhile. An item is adjusted in a modal CAdjustDlg run from StartItem, and
 * Idle combines opened_, ending_, adjust_ and the link's busy state to decide whether input is
 * acted on.
 */
#include "ui/alignment/alignment_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/alignment/alignment_protocol.h"
#include "core/base/prompter.h"
#include "core/base/spoken_text.h"
#include "core/base/string_table.h"
#include "core/image/channel_table.h"
#include "core/menus/help_contexts.h"
#include "ui/alignment/adjust_dialog.h"
#include "ui/alignment/command_mode_link.h"
#include "ui/base/qt_text.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

namespace {

// Looks up a string-table entry by id and turns its plain text into a QString, for the loading and
// initializing texts.
QString Text(int id) { return Q(tq47::PlainText(tq47::StringText(id))); }

// The kFirst ids are bases, and each item or info row adds its index; the value edit of item 2,
// for example, is named control5343.
constexpr int kChannelListId = 5331;
constexpr int kGroupListId = 5332;
constexpr int kFirstInfoId = 5313;  // 5313 TX tone, 5314 RX tone, 5315 RX, 5316 TX, 5317 bandwidth
constexpr int kFirstValueId = 5341;
constexpr int kFirstStartId = 5351;
constexpr int kFirstItemLabelId = 5371;
constexpr int kClosingId = 5550;
// Item names are indexed by item number and translated when the labels are built.
constexpr const auto& kItemLabels = tq47::rec::kAlignmentItemNames;

template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString("control%1").arg(id));
    return widget;
}

// std::array takes a size_t index. Callers pass item numbers below kAlignItemCount or info ids
// minus kFirstInfoId, which fall in 0 to 4.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// sequence_, state_ and model_ all work on the sequence's one State object. model_.Open is called
// here to fill the controls before the first paint.
CAlignmentDlg::CAlignmentDlg(tq47::AlignmentSequence& sequence, CommandModeLink& link, tq47::Prompter& prompter,
                             QWidget* parent)
    : QDialog(parent),
      sequence_(sequence),
      state_(sequence.State()),
      model_(sequence.State()),
      link_(link),
      prompter_(prompter),
      content_(new QWidget(this)),
      channels_(Named(new QComboBox(content_), kChannelListId)),
      groups_(Named(new QComboBox(content_), kGroupListId)),
      closing_(Named(new QLabel(Text(tq47::kStrNowLoading), this), kClosingId)),
      help_(new QLabel(this)),
      ok_(Named(new QPushButton(QTr("OK"), this), 1)),
      cancel_(Named(new QPushButton(QTr("Cancel"), this), 2)) {
    setObjectName("alignmentDialog");
    setWindowTitle(QTr("ALIGNMENT"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Built in the order the controls are tabbed through.
    QLayout* lists = BuildLists();
    QWidget* frequency = BuildFrequencyBox();
    QLayout* items = BuildItems();
    auto* middle = new QHBoxLayout;
    middle->addWidget(frequency, 0, Qt::AlignTop);
    middle->addSpacing(12);
    middle->addLayout(items);
    // content_ holds the lists, the frequency box and the items, so ConnectControls can disable
    // them all at once while busy. The buttons and help bar sit outside it, which keeps Cancel
    // usable.
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(lists);
    contentLayout->addLayout(middle);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(content_);
    outer->addLayout(BuildButtons());
    outer->addWidget(help_);

    ConnectControls();
    AttachHelp(this, tq47::help::kDialogBase + kTemplate);

    model_.Open();
    ShowAll();
    // The radio is put on the first channel once the dialog is up.
    QTimer::singleShot(0, this, &CAlignmentDlg::Opening);
}

// Each label is the buddy of its combo box and lends it its spoken name. A minimum contents length
// of 4 keeps the boxes wide before ShowAll fills them.
QLayout* CAlignmentDlg::BuildLists() {
    auto* lists = new QHBoxLayout;
    auto* channelLabel = Named(new QLabel(QTr("Channel No."), content_), 5311);
    auto* groupLabel = Named(new QLabel(QTr("Group No."), content_), 5312);
    lists->addWidget(channelLabel);
    lists->addWidget(channels_);
    lists->addSpacing(24);
    lists->addWidget(groupLabel);
    lists->addWidget(groups_);
    channelLabel->setBuddy(channels_);
    groupLabel->setBuddy(groups_);
    channels_->setAccessibleName(Q(tq47::SpokenLabel(channelLabel->text().toStdString())));
    groups_->setAccessibleName(Q(tq47::SpokenLabel(groupLabel->text().toStdString())));
    lists->addStretch();
    for (QComboBox* c : {channels_, groups_}) c->setMinimumContentsLength(4);
    return lists;
}

// Builds five label and value rows; the value texts shown here are overwritten by the
// constructor's ShowAll. Each value lands at info_[id - kFirstInfoId], so the rows, listed from RX
// Frequency down, fill the array out of order: id 5315 goes to index 2 and id 5313 to index 0.
QWidget* CAlignmentDlg::BuildFrequencyBox() {
    auto* frequency = Named(new QGroupBox(Q(tq47::TrCtx("alignment", "Frequency")), content_), 4856);
    auto* infoGrid = new QGridLayout(frequency);
    const struct {
        int labelId;
        const char* label;
        int id;
        const char* text;
    } infoRows[] = {
        {5361, N_("RX Frequency"), 5315, "154.00000 MHz"},
        {5362, N_("TX Frequency"), 5316, "154.00000 MHz"},
        {5363, N_("Bandwidth"), 5317, "Wide"},
        {5364, N_("RX Sub-audio"), 5314, "None"},
        {5365, N_("TX Sub-audio"), 5313, "None"},
    };
    int row = 0;
    for (const auto& r : infoRows) {
        auto* value = Named(new QLabel(r.text, frequency), r.id);
        // Each value label is wide enough for "000.000000 MHz" plus 8 pixels, so the column does
        // not resize as channels change.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance("000.000000 MHz") + 8);
        info_[At(r.id - kFirstInfoId)] = value;
        infoGrid->addWidget(Named(new QLabel(QTr(r.label), frequency), r.labelId), row, 0);
        infoGrid->addWidget(value, row, 1);
        ++row;
    }
    return frequency;
}

// Places every item. The two power items go into the power box's own grid at row i -
// kItemHighPower, so high power is in row 0. The others fill the outer grid in consecutive rows,
// and the box itself takes the row after RX Tune: if RX Tune sits in row r, the box is in r+1 and
// the next outer item in r+2.
QLayout* CAlignmentDlg::BuildItems() {
    // High and low power sit in the TX Power box, below RX Tune.
    auto* items = new QGridLayout;
    auto* power = Named(new QGroupBox(QTr("TX Power"), content_), 5303);
    auto* powerGrid = new QGridLayout(power);
    int itemRow = 0;
    for (int i = 0; i < tq47::kAlignItemCount; ++i) {
        const bool inPower = i == tq47::kItemHighPower || i == tq47::kItemLowPower;
        // A power item's widgets are parented to the box, and the others to content_; both lie
        // inside content_, so disabling it reaches all of them.
        QWidget* owner = inPower ? static_cast<QWidget*>(power) : content_;
        auto* label = Named(new QLabel(Q(tq47::Tr(kItemLabels[i])), owner), kFirstItemLabelId + i);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("MAX Deviation  "));
        auto* value = Named(new QLineEdit(owner), kFirstValueId + i);
        value->setReadOnly(true);
        value->setAlignment(Qt::AlignRight);
        // The value field is sized to the translated word "Error" plus 24 pixels.
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(Q(tq47::TrCtx("alignment", "Error"))) + 24);
        // The value edits and START buttons send Enter and double-clicks through eventFilter, so
        // both start their item.
        value->installEventFilter(this);
        auto* start = Named(new QPushButton(QTr("START"), owner), kFirstStartId + i);
        label->setBuddy(value);
        start->setAutoDefault(false);
        start->installEventFilter(this);
        // i is captured by value, so each button starts its own item.
        connect(start, &QPushButton::clicked, this, [this, i] { StartItem(i); });
        labels_[At(i)] = label;
        values_[At(i)] = value;
        starts_[At(i)] = start;
        QGridLayout* grid = inPower ? powerGrid : items;
        const int r = inPower ? i - tq47::kItemHighPower : itemRow;
        grid->addWidget(label, r, 0);
        grid->addWidget(value, r, 1);
        grid->addWidget(start, r, 2);
        if (i == tq47::kItemRxTune) {
            ++itemRow;
            items->addWidget(power, itemRow, 0, 1, 3);
        }
        if (!inPower) ++itemRow;
    }
    return items;
}

QLayout* CAlignmentDlg::BuildButtons() {
    // The closing label stays hidden until accept shows it while the sequence ends.
    closing_->setVisible(false);
    for (QPushButton* b : {ok_, cancel_}) {
        // No button is default, so Enter never presses OK; the filter routes Enter on a button to
        // Enter instead.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(closing_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    help_->setObjectName("helpBar");
    help_->setWordWrap(true);
    help_->setFrameShape(QFrame::StyledPanel);
    help_->setFrameShadow(QFrame::Sunken);
    return buttons;
}

void CAlignmentDlg::ConnectControls() {
    connect(ok_, &QPushButton::clicked, this, &CAlignmentDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &CAlignmentDlg::reject);
    // activated fires only on a user's choice, and ShowAll blocks signals during its refills, so
    // refilling never loops back here. The model turns a choice into a ChannelRequest; with none,
    // ShowAll puts the lists back on the model's current selection.
    connect(groups_, &QComboBox::activated, this, [this](int index) {
        if (const auto request = model_.GroupChosen(index)) {
            Select(*request);
        } else {
            ShowAll();
        }
    });
    connect(channels_, &QComboBox::activated, this, [this](int index) {
        if (const auto request = model_.ChannelChosen(index)) {
            Select(*request);
        } else {
            ShowAll();
        }
    });
    // While the radio is asked, only Cancel takes input.
    connect(&link_, &CommandModeLink::busyChanged, this, [this](bool busy) {
        // content_ covers the lists and items, while OK sits outside it and needs its own call.
        // Cancel stays enabled throughout.
        content_->setEnabled(!busy);
        ok_->setEnabled(!busy);
    });
}

QLabel* CAlignmentDlg::InfoLabel(int id) const {
    // Ids outside 5313 to 5317 give null instead of indexing past info_.
    return id >= kFirstInfoId && id < kFirstInfoId + 5 ? info_[At(id - kFirstInfoId)] : nullptr;
}

// Idle is false before Opening has run, while an exchange is under way, while an adjust dialog is
// open, and once the dialog is ending. StartItem and accept do nothing in those cases.
bool CAlignmentDlg::Idle() const { return opened_ && !link_.Busy() && !adjust_ && !ending_; }

void CAlignmentDlg::Opening() {
    // Returns if Cancel already ended the dialog before the event loop reached this call.
    if (ending_) return;
    // The dialog takes ownership of the link. The model is opened again, and its request, if any,
    // is sent through Select.
    link_.SetOwner(this);
    const auto request = model_.Open();
    ShowAll();
    if (request) Select(*request);
    // opened_ is set last, so START and OK stay inert until the first selection has finished.
    opened_ = true;
}

void CAlignmentDlg::Select(const tq47::ChannelRequest& request) {
    // result stays kSelectFailed unless SelectChannel sets it.
    tq47::ChannelChange result = tq47::ChannelChange::kSelectFailed;
    const bool waited = link_.Run(
        [this, &result, request](tq47::Transport& port, const tq47::CancelToken& cancel) {
            result = tq47::SelectChannel(state_, port, cancel, request.group, request.channel);
        },
        tq47::kStrNowLoading);
    // If the wait failed or Cancel ran during it, the model is not told about the answer and the
    // dialog gives up. Otherwise each message the model returns is shown before the redraw.
    if (!waited || ending_) {
        GiveUp();
        return;
    }
    for (const tq47::DialogMessage& m : model_.ChannelAnswered(request, result)) Show(m.textId);
    ShowAll();
}

void CAlignmentDlg::ShowAll() {
    // The blockers keep clear, addItem and setCurrentIndex from emitting signals while the lists
    // are rebuilt from the model.
    const QSignalBlocker quietGroups(groups_);
    const QSignalBlocker quietChannels(channels_);
    groups_->clear();
    for (const auto& t : model_.GroupTexts()) groups_->addItem(Q(t));
    groups_->setCurrentIndex(model_.GroupIndex());
    channels_->clear();
    for (const auto& t : model_.ChannelTexts()) channels_->addItem(Q(t));
    channels_->setCurrentIndex(model_.ChannelIndex());

    const tq47::ChannelInfo info = model_.InfoText();
    // The info labels are addressed by id minus kFirstInfoId, matching where BuildFrequencyBox
    // stored them.
    info_[At(5315 - kFirstInfoId)]->setText(Q(info.rxFrequency));
    info_[At(5316 - kFirstInfoId)]->setText(Q(info.txFrequency));
    info_[At(5317 - kFirstInfoId)]->setText(Q(info.bandwidth));
    info_[At(5314 - kFirstInfoId)]->setText(Q(info.rxTone));
    info_[At(5313 - kFirstInfoId)]->setText(Q(info.txTone));
    for (int i = 0; i < tq47::kAlignItemCount; ++i) {
        values_[At(i)]->setText(Q(model_.ItemValueShown(i)));
        labels_[At(i)]->setText(Q(model_.ItemLabelText(i)));
        // Each item's value and START are named by the item.
        const std::string item = labels_[At(i)]->text().toStdString();
        values_[At(i)]->setAccessibleName(Q(tq47::SpokenLabel(item)));
        starts_[At(i)]->setAccessibleName(Q(tq47::SpokenName(item, starts_[At(i)]->text().toStdString())));
        const bool enabled = model_.ItemEnabled(i);
        values_[At(i)]->setEnabled(enabled);
        starts_[At(i)]->setEnabled(enabled);
        // A greyed item says why, on the item and in the help bar.
        const QString why = Q(model_.ItemWhyDisabled(i));
        for (QWidget* w : std::initializer_list<QWidget*>{labels_[At(i)], values_[At(i)], starts_[At(i)]}) {
            w->setToolTip(why);
        }
    }
    help_->setText(Q(model_.HelpBarText()));
}

void CAlignmentDlg::StartItem(int item) {
    // An item starts only when the dialog is Idle and the model gives a setup for it.
    if (!Idle()) return;
    const auto setup = model_.StartSetup(item);
    if (!setup) return;
    // The setup's own result is not looked at: the adjust dialog shows the
    // values, and a radio that did not take them answers the first value.
    const bool waited =
        link_.Run([this, item](tq47::Transport& port,
                               const tq47::CancelToken& cancel) { tq47::StartItem(state_, port, cancel, item); },
                  tq47::kStrNowLoading);
    if (!waited || ending_) {
        GiveUp();
        return;
    }

    // The adjust dialog lives on the stack for the length of its exec. adjust_ points to it so
    // that reject can close it, and the link's owner is switched to it for as long as it is open.
    CAdjustDlg adjust(state_, *setup, link_, prompter_, this);
    adjust_ = &adjust;
    link_.SetOwner(&adjust);
    const bool confirmed = adjust.exec() == QDialog::Accepted;
    link_.SetOwner(this);
    adjust_ = nullptr;
    // The adjust dialog's model still holds the last value after exec returns, because the dialog
    // is still in scope.
    const int value = adjust.Model().Value();

    tq47::ItemEnd end;
    // EndItem runs whether the adjust dialog was accepted or rejected; confirmed tells it which,
    // together with the final value.
    const bool ended = link_.Run(
        [this, &end, item, confirmed, value](tq47::Transport& port, const tq47::CancelToken& cancel) {
            end = tq47::EndItem(state_, port, cancel, item, confirmed, value);
        },
        tq47::kStrNowLoading);
    // The not-closed message appears only when the wait completed. ShowAll runs before the give-up
    // check, so the item values are redrawn even when the dialog is about to end.
    if (ended && !end.closed) Show(tq47::kMsgItemNotClosed);
    ShowAll();
    if (!ended || ending_) {
        GiveUp();
        return;
    }
    // Focus goes back to the item's START button for the next round.
    starts_[At(item)]->setFocus();
}

// Shows a string-table message with no inserts.
void CAlignmentDlg::Show(int textId) { prompter_.Message(textId, {}); }

void CAlignmentDlg::GiveUp() {
    // When reject has already run, for example from Cancel during an exchange, the dialog closes
    // directly instead of cancelling and waiting on the link a second time.
    if (ending_) {
        QDialog::reject();
        return;
    }
    reject();
}

bool CAlignmentDlg::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the value edits, START buttons, OK and Cancel. Return or Enter on
    // any of them goes to Enter.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Enter(watched);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click means what Enter means there.
        if (watched != ok_ && watched != cancel_) {
            // A double-click on a value edit or START button starts its item; OK and Cancel keep
            // their normal click handling.
            Enter(watched);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAlignmentDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on any other focused control, such as a list, also goes to Enter, which ignores
        // it; other keys keep QDialog's handling.
        Enter(focusWidget());
    } else {
        QDialog::keyPressEvent(event);
    }
}

void CAlignmentDlg::Enter(QObject* on) {
    // Enter never presses the default button: it means the control it is
    // pressed on (on a list it does nothing).
    if (on == ok_) {
        accept();
    } else if (on == cancel_) {
        reject();
    } else {
        for (int i = 0; i < tq47::kAlignItemCount; ++i) {
            // The loop finds the item whose value edit or START button received the key or click.
            if (on == values_[At(i)] || on == starts_[At(i)]) StartItem(i);
        }
    }
}

void CAlignmentDlg::accept() {
    // OK acts only when the dialog is Idle.
    if (!Idle()) return;
    ending_ = true;
    closing_->setText(Text(tq47::kStrNowInitializing));
    closing_->setVisible(true);
    // repaint draws the closing label immediately instead of on the next pass of the event loop.
    closing_->repaint();
    // The sequence learns that the dialog ended with OK and whether a channel was changed. If it
    // moves to the store step, the D/A store runs here while the closing label is still showing.
    sequence_.DialogEnded(tq47::AlignmentEnd::kOk, false, model_.ChannelChanged());
    if (sequence_.Step() == tq47::AlignmentStep::kStoreAdjustData) StoreAdjustData(sequence_, link_, prompter_);
    // A D/A store the user did not wait for, with nothing stored, ended the
    // sequence as Cancel does.
    if (sequence_.Step() == tq47::AlignmentStep::kReenterCommandMode) {
        // The dialog returns Accepted only when the sequence reached re-entering command mode; any
        // other step makes it return Rejected.
        QDialog::accept();
    } else {
        QDialog::reject();
    }
}

void CAlignmentDlg::reject() {
    // A second reject with nothing running just closes.
    if (ending_ && !link_.Busy()) {
        QDialog::reject();
        return;
    }
    // Setting ending_ makes Select and StartItem, still waiting on the link further down the
    // stack, give up when their wait returns.
    ending_ = true;
    // An exchange under way is asked to stop; the restart comes after the
    // dialog, from the alignment's way out.
    if (link_.Busy()) {
        link_.Cancel();
        link_.Wait();
    }
    // reject is virtual, so this runs CAdjustDlg::reject, which cancels and waits on the same link
    // before closing.
    if (adjust_) adjust_->reject();
    QDialog::reject();
}

// This is a free function so that both accept and the feature's store step can run it. saved
// starts as kNotChanged; the sequence is told the result and whether the user stopped waiting, and
// its queued messages are then shown.
void StoreAdjustData(tq47::AlignmentSequence& sequence, CommandModeLink& link, tq47::Prompter& prompter) {
    tq47::AdjustSave saved = tq47::AdjustSave::kNotChanged;
    const bool waited = link.Run(
        [&sequence, &saved](tq47::Transport& port, const tq47::CancelToken& cancel) {
            saved = sequence.StoreAdjustData(port, cancel);
        },
        tq47::kStrNowInitializing);
    sequence.AdjustDataStored(saved, !waited);
    for (const tq47::AlignmentMessage& m : sequence.TakeMessages()) prompter.Message(m.id, m.insert);
}
