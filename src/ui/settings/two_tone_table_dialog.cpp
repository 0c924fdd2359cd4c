#include "ui/settings/two_tone_table_dialog.h"

#include <QGridLayout>
#include <QLabel>

#include "core/base/spoken_text.h"
#include "core/dialogs/signalling_dialogs.h"
#include "ui/base/qt_tr.h"

namespace {

// The heading over a control's place: "Group", "1st" or "2nd".
int HeadingOf(int column) {
    if (column == tq47::kToneFirst || column == tq47::kToneFirstNumber) return 1;
    if (column == tq47::kToneSecond || column == tq47::kToneSecondNumber) return 2;
    return 0;
}

}  // namespace

QString CTwoToneTableDlg::Heading(int heading) const {
    static const char* const headings[] = {N_("Group"), N_("1st"), N_("2nd")};
    return QTr(headings[heading]);
}

QString CTwoToneTableDlg::SpokenName(const tq47::DialogControl& control, const QString& line) const {
    // The row's number and the heading of the control's column: "3, 1st".
    const int column = (control.id - tq47::TwoToneEditId(0, tq47::kToneGroup)) % 5;
    return QString::fromStdString(tq47::SpokenName(line.toStdString(), Heading(HeadingOf(column)).toStdString()));
}

void CTwoToneTableDlg::Place(const tq47::DialogControl& control, QLabel* label, QWidget* widget, QGridLayout* grid) {
    const int offset = control.id - tq47::TwoToneEditId(0, tq47::kToneGroup);
    const int row = offset / 5 + 1;  // row 0 holds the headings
    const int column = offset % 5;
    if (offset == 0) {
        for (int h = 0; h < 3; ++h) grid->addWidget(new QLabel(Heading(h), this), 0, h + 1);
    }
    if (label) grid->addWidget(label, row, 0);
    // The number edits stand where the tone combos do.
    const int place = column == tq47::kToneFirstNumber ? 2 : column == tq47::kToneSecondNumber ? 3 : column + 1;
    grid->addWidget(widget, row, place);
}
