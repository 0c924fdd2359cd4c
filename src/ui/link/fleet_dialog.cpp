/*
 * Builds the fleet window around a core FleetRun and repaints it from the run's events. The
 * constructor lays out the checkable lead list, the Verify and Repeat boxes, Start and Stop, a
 * table with a row per lead and a table of finished radios. StartRun makes a new FleetRun from the
 * plan and the checked leads, gives each lead a row with a progress bar, and watches the run's
 * wake descriptor with a socket notifier; each wake drains every queued event through Take. The
 * stopping_ and closing_ flags carry a pressed Stop, or a Close while running, over to the
 * RunEnded event, which re-enables the controls and closes the dialog when closing_ is set.
 */
#include "ui/link/fleet_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/prompter.h"
#include "core/base/spoken_text.h"
#include "core/base/string_table.h"
#include "core/menus/help_contexts.h"
#include "ui/base/qt_tr.h"
#include "ui/help/help_window.h"

namespace {

// A column at least as wide as its heading, in any language.
void SetColumnWidth(QTableWidget* table, int column, int width) {
    // A column without a heading item measures an empty text, so only the asked width counts; a
    // heading 120 pixels wide asked for 90 gets max(90, 120 + 16) = 136.
    const QString heading =
        table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text() : QString();
    table->setColumnWidth(column,
                          std::max(width, table->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 16));
}

// Read-only, whole-row selection, no row numbers, and the last column stretches to fill the table;
// callers add the rows.
QTableWidget* MakeTable(const QStringList& headings, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    // Device and backup paths are long: one line each, cut in the middle.
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideMiddle);
    return table;
}

}  // namespace

FleetDialog::FleetDialog(const tq47::RadioData& plan, const QString& planName, std::vector<tq47::FleetLeadChoice> leads,
                         tq47::FleetOptions options, tq47::Prompter& prompter, QWidget* parent,
                         tq47::FleetOpener opener)
    : QDialog(parent), plan_(plan), options_(std::move(options)), prompter_(prompter), opener_(std::move(opener)) {
    setWindowTitle(QTr("Program Several Radios"));

    // An unsaved document has an empty name, so the label says so rather than showing empty
    // parentheses.
    const QString file = planName.isEmpty() ? QTr("not saved as a file") : planName;
    auto* planLabel = new QLabel(QTr("Plan: the document in the window (%1), as it is now. Each radio keeps its "
                                     "own alignment, serial number, identification and option unit.")
                                     .arg(file),
                                 this);
    planLabel->setWordWrap(true);

    auto* leadsBox = new QGroupBox(QTr("&Leads"), this);
    leadList_ = new QListWidget(leadsBox);
    // A list or a table is named by the box it stands in.
    leadList_->setAccessibleName(Q(tq47::SpokenLabel(leadsBox->title().toStdString())));
    // Each item shows the lead's label and keeps its path in UserRole and its tool tip;
    // CheckedLeads returns that path, not the label.
    for (const auto& lead : leads) {
        auto* item = new QListWidgetItem(Q(lead.label), leadList_);
        item->setData(Qt::UserRole, Q(lead.path));
        item->setToolTip(Q(lead.path));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(lead.checked ? Qt::Checked : Qt::Unchecked);
    }
    // About seven text lines high, so the two run tables keep most of the height.
    leadList_->setMaximumHeight(leadList_->fontMetrics().height() * 7);
    // Checking or unchecking a lead can change whether Start is allowed, which needs at least one
    // checked lead.
    connect(leadList_, &QListWidget::itemChanged, this, [this] { UpdateControls(); });
    verify_ = new QCheckBox(QTr("&Verify: read each radio back and compare"), leadsBox);
    // The boxes only start from options_; StartRun reads them when a run starts and never writes
    // them back into options_.
    verify_->setChecked(options_.verify);
    repeat_ = new QCheckBox(QTr("&Repeat: after a radio, wait for the next one until Stop"), leadsBox);
    repeat_->setChecked(options_.repeat);
    start_ = new QPushButton(QTr("&Start"), leadsBox);
    stop_ = new QPushButton(QTr("S&top"), leadsBox);
    connect(start_, &QPushButton::clicked, this, [this] { StartRun(); });
    connect(stop_, &QPushButton::clicked, this, [this] { StopRun(); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addStretch();
    auto* leadsRow = new QHBoxLayout;
    leadsRow->addWidget(leadList_, 1);
    leadsRow->addLayout(buttons);
    auto* leadsLayout = new QVBoxLayout(leadsBox);
    leadsLayout->addLayout(leadsRow);
    leadsLayout->addWidget(verify_);
    leadsLayout->addWidget(repeat_);

    auto* runBox = new QGroupBox(QTr("Radios on the leads"), this);
    // The headings follow LeadColumn's order; SetColumnWidth, SetCell and LeadProgress index by
    // those enum values, so the two must stay in step.
    leadRows_ = MakeTable({QTr("Lead"), QTr("Serial"), QTr("Phase"), QTr("Progress"), QTr("Note")}, runBox);
    leadRows_->setMinimumHeight(leadRows_->verticalHeader()->defaultSectionSize() * 4);
    // The lead table only displays the run: no selection and no keyboard focus.
    leadRows_->setSelectionMode(QAbstractItemView::NoSelection);
    leadRows_->setFocusPolicy(Qt::NoFocus);
    SetColumnWidth(leadRows_, kLeadName, 220);
    SetColumnWidth(leadRows_, kLeadSerial, 90);
    SetColumnWidth(leadRows_, kLeadPhase, 80);
    SetColumnWidth(leadRows_, kLeadProgress, 110);
    (new QVBoxLayout(runBox))->addWidget(leadRows_);
    leadRows_->setAccessibleName(runBox->title());

    auto* doneBox = new QGroupBox(QTr("Finished radios"), this);
    // The headings follow FinishedColumn's order, as the enum values index the cells.
    finished_ =
        MakeTable({QTr("Serial"), QTr("Lead"), QTr("Result"), QTr("Seconds"), QTr("Backup"), QTr("Message")}, doneBox);
    finished_->setMinimumHeight(finished_->verticalHeader()->defaultSectionSize() * 5);
    SetColumnWidth(finished_, kDoneSerial, 90);
    SetColumnWidth(finished_, kDoneLead, 160);
    SetColumnWidth(finished_, kDoneResult, 80);
    SetColumnWidth(finished_, kDoneSeconds, 65);
    SetColumnWidth(finished_, kDoneBackup, 200);
    (new QVBoxLayout(doneBox))->addWidget(finished_);
    finished_->setAccessibleName(doneBox->title());

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    TrStandardButtons(box);
    // Close and Escape both come through reject, which asks before closing while a run goes.
    connect(box, &QDialogButtonBox::rejected, this, &FleetDialog::reject);
    // A constexpr int can be read in the lambda below without being captured.
    constexpr int context = tq47::help::kDialogBase + tq47::help::kFleetDialogTemplate;
    connect(box, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::ShowContext(context); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(planLabel);
    layout->addWidget(leadsBox);
    layout->addWidget(runBox, 1);
    layout->addWidget(doneBox, 1);
    layout->addWidget(status_);
    layout->addWidget(box);
    resize(760, 620);
    AttachHelp(this, context);
    // Before any run: Start is enabled only if some lead comes in checked, and Stop is disabled.
    UpdateControls();
}

FleetDialog::~FleetDialog() {
    // The run's destructor stops its leads and waits for them; the notifier
    // must not outlive the descriptor it watches.
    delete notifier_;
    notifier_ = nullptr;
    run_.reset();
}

// Empty when no lead is checked; StartRun then refuses to start.
std::vector<std::string> FleetDialog::CheckedLeads() const {
    std::vector<std::string> out;
    for (int i = 0; i < leadList_->count(); ++i) {
        const QListWidgetItem* item = leadList_->item(i);
        if (item->checkState() == Qt::Checked) out.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return out;
}

// run_ is kept after a run ends, so Run() and its results stay readable; only the run's own state
// tells whether it still goes.
bool FleetDialog::Running() const { return run_ && run_->Running(); }

// Null when the cell holds no bar, as for a row beyond the table; every caller checks.
QProgressBar* FleetDialog::LeadProgress(int row) const {
    return qobject_cast<QProgressBar*>(leadRows_->cellWidget(row, kLeadProgress));
}

// Refusing leaves the previous run, its rows and its notifier as they were.
bool FleetDialog::StartRun() {
    const std::vector<std::string> ports = CheckedLeads();
    if (ports.empty() || Running()) return false;
    // A copy: options_ keeps the constructor's values, and only verify and repeat come from the
    // boxes' current state.
    tq47::FleetOptions options = options_;
    options.verify = verify_->isChecked();
    options.repeat = repeat_->isChecked();
    // The old notifier watches the old run's descriptor, so it goes before the assignment below
    // destroys that run.
    delete notifier_;
    notifier_ = nullptr;
    run_ = std::make_unique<tq47::FleetRun>(plan_, ports, options, opener_);

    // Clearing to zero first drops the last run's items and bars, so no serial or note carries
    // over. Row i is ports[i], and Take uses event.lead directly as the row, so the order must
    // match the ports given to the run.
    leadRows_->setRowCount(0);
    leadRows_->setRowCount(static_cast<int>(ports.size()));
    for (int row = 0; row < static_cast<int>(ports.size()); ++row) {
        SetCell(leadRows_, row, kLeadName, ports[static_cast<std::size_t>(row)]);
        SetCell(leadRows_, row, kLeadPhase, tq47::FleetPhaseName(tq47::FleetPhase::Waiting));
        auto* bar = new QProgressBar(leadRows_);
        bar->setRange(0, 100);
        bar->setValue(0);
        leadRows_->setCellWidget(row, kLeadProgress, bar);
    }

    // Connected before Start, so the first events the run queues already have a reader.
    notifier_ = new QSocketNotifier(static_cast<qintptr>(run_->WakeFd()), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FleetDialog::TakeEvents);
    // A Stop pressed in the previous run must not keep the Stop button disabled in this one.
    stopping_ = false;
    run_->Start();
    status_->setText(QTr("Switch each radio on when its lead is waiting."));
    UpdateControls();
    return true;
}

// A second press while the leads are ending is ignored; stopping_ keeps Stop disabled until
// RunEnded clears it.
void FleetDialog::StopRun() {
    if (!Running() || stopping_) return;
    stopping_ = true;
    status_->setText(QTr("Stopping every lead..."));
    run_->Stop();
    UpdateControls();
}

// While a run goes, a repeated close during a pending stop is dropped and No keeps the dialog;
// with Yes the close is deferred to RunEnded. With no run it closes at once.
void FleetDialog::reject() {
    if (Running()) {
        if (closing_) return;
        if (prompter_.Ask(tq47::kMsgFleetStopAndClose, {}, tq47::Buttons::kYesNo) != tq47::Answer::kYes) return;
        // The run may have ended while the question was up.
        if (Running()) {
            closing_ = true;
            StopRun();
            return;
        }
    }
    QDialog::reject();
}

// A wake can stand for several events, so every queued one is taken until Next returns nothing.
void FleetDialog::TakeEvents() {
    if (!run_) return;
    while (const auto event = run_->Next()) Take(*event);
}

void FleetDialog::Take(const tq47::FleetEvent& event) {
    using Kind = tq47::FleetEvent::Kind;
    // RunEnded belongs to no lead; any other event whose lead is beyond the table's rows updates
    // no lead row.
    const int row = static_cast<int>(event.lead);
    const bool leadRow = event.kind != Kind::RunEnded && row < leadRows_->rowCount();
    // Set before the switch, so a Waiting phase below clears even a serial this same event
    // carried.
    if (leadRow && !event.serial.empty()) SetCell(leadRows_, row, kLeadSerial, event.serial);
    switch (event.kind) {
    case Kind::Phase:
        if (!leadRow) break;
        SetCell(leadRows_, row, kLeadPhase, tq47::FleetPhaseName(event.phase));
        if (QProgressBar* bar = LeadProgress(row)) bar->setValue(event.percent);
        // Waiting means the lead expects the next radio, so the previous radio's serial leaves the
        // row.
        if (event.phase == tq47::FleetPhase::Waiting) SetCell(leadRows_, row, kLeadSerial, {});
        // The note tells what the lead waits for; a new phase says it anew.
        SetCell(leadRows_, row, kLeadNote, event.message);
        break;
    case Kind::Progress:
        if (!leadRow) break;
        if (QProgressBar* bar = LeadProgress(row)) bar->setValue(event.percent);
        break;
    case Kind::Note:
        if (leadRow) SetCell(leadRows_, row, kLeadNote, event.message);
        break;
    case Kind::Radio:
        // The finished row is added even when the lead has no row in the table.
        AddFinished(event.radio);
        if (leadRow) {
            // The last block's percent may never come: a radio done is a full bar.
            const bool done = event.radio.result == tq47::FleetResult::Programmed ||
                              event.radio.result == tq47::FleetResult::Verified;
            if (QProgressBar* bar = LeadProgress(row); bar && done) bar->setValue(100);
            // A result name R with message M gives the note "R: M"; with no message, just R.
            const std::string result = tq47::FleetResultName(event.radio.result);
            SetCell(leadRows_, row, kLeadNote,
                    event.radio.message.empty() ? result : result + ": " + event.radio.message);
        }
        break;
    case Kind::LeadEnded:
        if (!leadRow) break;
        SetCell(leadRows_, row, kLeadPhase, tq47::FleetPhaseName(tq47::FleetPhase::Done));
        if (!event.message.empty()) SetCell(leadRows_, row, kLeadNote, event.message);
        break;
    case Kind::RunEnded:
        // Disabled rather than deleted: the run and its descriptor stay for the summary, and the
        // next StartRun deletes the notifier.
        if (notifier_) notifier_->setEnabled(false);
        stopping_ = false;
        status_->setText(Q(tq47::FleetSummary(run_->Results())));
        UpdateControls();
        emit RunEnded();
        // closing_ is set only by a confirmed Close in reject, whose close was put off until the
        // leads had ended.
        if (closing_) QDialog::reject();
        break;
    }
}

// Appends at the bottom and scrolls to it, so the newest radio stays in view.
void FleetDialog::AddFinished(const tq47::FleetRadio& radio) {
    const int row = finished_->rowCount();
    finished_->insertRow(row);
    // A radio that ended before its serial was known shows "-".
    SetCell(finished_, row, kDoneSerial, radio.serial.empty() ? "-" : radio.serial);
    SetCell(finished_, row, kDoneLead, radio.lead);
    SetCell(finished_, row, kDoneResult, tq47::FleetResultName(radio.result));
    // One decimal place: 12.34 seconds shows as "12.3", right-aligned.
    SetCell(finished_, row, kDoneSeconds, QString::number(radio.seconds, 'f', 1).toStdString());
    finished_->item(row, kDoneSeconds)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The backup by its file name; the whole path in its tool tip.
    SetCell(finished_, row, kDoneBackup, QFileInfo(Q(radio.backup)).fileName().toStdString());
    // Replaces SetCell's tool tip, which would hold only the file name.
    finished_->item(row, kDoneBackup)->setToolTip(Q(radio.backup));
    finished_->item(row, kDoneLead)->setToolTip(Q(radio.lead));
    SetCell(finished_, row, kDoneMessage, radio.message);
    finished_->item(row, kDoneMessage)->setToolTip(Q(radio.message));
    finished_->scrollToItem(finished_->item(row, kDoneSerial));
}

// Creates the item on first use; the tool tip repeats the text so a cell elided in the middle can
// still be read in full.
void FleetDialog::SetCell(QTableWidget* table, int row, int column, const std::string& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(Q(text));
    item->setToolTip(Q(text));
}

// During a run the lead choices are locked; Start needs no run and a checked lead; Stop is live
// only while running and before it has been pressed.
void FleetDialog::UpdateControls() {
    const bool running = Running();
    leadList_->setEnabled(!running);
    verify_->setEnabled(!running);
    repeat_->setEnabled(!running);
    start_->setEnabled(!running && !CheckedLeads().empty());
    stop_->setEnabled(running && !stopping_);
}
