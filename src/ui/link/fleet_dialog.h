// Radio > Program Several Radios: the document as the plan, programmed into
// radio after radio on several leads at once by the core's FleetRun (the
// same run as tq47 fleet). The dialog only maps its controls to the run and
// paints the run's events: a row per lead (serial number, phase, progress,
// the latest note) and a row per radio that ended.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "core/app/fleet_leads.h"
#include "core/document/radio_data.h"
#include "core/fleet/fleet_run.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSocketNotifier;
class QTableWidget;

namespace tq47 {
class Prompter;
}

class FleetDialog : public QDialog {
    Q_OBJECT
public:
    // `plan`: the document, its working objects stored into its image.
    // `options`: verify is the Verify box's start; maintenance and the
    // backup folder are passed on. `opener`: the serial port unless a test
    // gives another. Questions go through `prompter`.
    FleetDialog(const tq47::RadioData& plan, const QString& planName, std::vector<tq47::FleetLeadChoice> leads,
                tq47::FleetOptions options, tq47::Prompter& prompter, QWidget* parent = nullptr,
                tq47::FleetOpener opener = {});
    ~FleetDialog() override;

    // The leads chosen now (checked), in the list's order.
    std::vector<std::string> CheckedLeads() const;
    // Starts a run on the checked leads; false when none is checked or a
    // run is going.
    bool StartRun();
    // Stops every lead; the run ends (RunEnded) once each lead has.
    void StopRun();
    bool Running() const;
    // The last run, or null before the first.
    const tq47::FleetRun* Run() const { return run_.get(); }

    QListWidget* LeadList() const { return leadList_; }
    QCheckBox* VerifyBox() const { return verify_; }
    QCheckBox* RepeatBox() const { return repeat_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* StopButton() const { return stop_; }
    QTableWidget* LeadRows() const { return leadRows_; }  // lead, serial, phase, progress, note
    QTableWidget* Finished() const { return finished_; }  // serial, lead, result, seconds, backup, message
    QProgressBar* LeadProgress(int row) const;
    QLabel* Status() const { return status_; }

    enum LeadColumn { kLeadName, kLeadSerial, kLeadPhase, kLeadProgress, kLeadNote };
    enum FinishedColumn { kDoneSerial, kDoneLead, kDoneResult, kDoneSeconds, kDoneBackup, kDoneMessage };

signals:
    // The last lead of a run has ended.
    void RunEnded();

public slots:
    // Closing while a run goes asks first; Yes stops every lead and closes
    // once they have ended.
    void reject() override;

private:
    void TakeEvents();
    void Take(const tq47::FleetEvent& event);
    void AddFinished(const tq47::FleetRadio& radio);
    void SetCell(QTableWidget* table, int row, int column, const std::string& text);
    void UpdateControls();

    tq47::RadioData plan_;
    tq47::FleetOptions options_;
    tq47::Prompter& prompter_;
    tq47::FleetOpener opener_;
    std::unique_ptr<tq47::FleetRun> run_;
    QSocketNotifier* notifier_ = nullptr;
    bool closing_ = false;   // the run was stopped to close the dialog
    bool stopping_ = false;  // Stop was pressed; the leads are ending

    QListWidget* leadList_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QCheckBox* repeat_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QTableWidget* leadRows_ = nullptr;
    QTableWidget* finished_ = nullptr;
    QLabel* status_ = nullptr;
};
