// Radio > Alignment in the window program: the upload for alignment behind
// the access gauge, command mode, the ALIGNMENT dialog, on OK the D/A store
// and the channel-block write behind the gauge again, and at every end the
// radio out of command mode, the link closed and the document as it was.
// The steps and every decision between them are the core's AlignmentSequence;
// this only does each step's I/O: the transfers on the house's RadioLink
// (the link stays open between the two gauge runs), the command-mode
// exchanges on CommandModeLink, never on this thread, the dialog, and the
// sequence's messages through the Prompter.
#pragma once

#include <QPointer>

class CAlignmentDlg;
class RadioCommands;
class RadioLink;
class QWidget;

namespace tq47 {
class CTQ47Doc;
class Prompter;
}  // namespace tq47

class AlignmentFeature {
public:
    AlignmentFeature(tq47::CTQ47Doc& doc, RadioLink& link, RadioCommands& radio, tq47::Prompter& prompter,
                     QWidget* parent)
        : doc_(doc), link_(link), radio_(radio), prompter_(prompter), parent_(parent) {}

    // The command: returns once the document is restored (and, when the user
    // took the offer, the radio read again).
    void Run();

    // The ALIGNMENT dialog while it is open.
    CAlignmentDlg* Dialog() const { return dialog_; }

private:
    tq47::CTQ47Doc& doc_;
    RadioLink& link_;
    RadioCommands& radio_;
    tq47::Prompter& prompter_;
    QPointer<QWidget> parent_;
    CAlignmentDlg* dialog_ = nullptr;
};
