#include "ui/settings/two_tone_table_dialog.h"

#include <QGridLayout>
#include <QLabel>

#include "core/dialogs/signalling_dialogs.h"

void CTwoToneTableDlg::Place(const tq47::DialogControl& control, QLabel* label, QWidget* widget, QGridLayout* grid) {
    const int offset = control.id - tq47::TwoToneEditId(0, tq47::kToneGroup);
    const int row = offset / 5 + 1;  // row 0 holds the headings
    const int column = offset % 5;
    if (offset == 0) {
        const char* headings[] = {"Group", "1st", "2nd"};
        for (int h = 0; h < 3; ++h) grid->addWidget(new QLabel(tr(headings[h]), this), 0, h + 1);
    }
    if (label) grid->addWidget(label, row, 0);
    // The number edits stand where the tone combos do.
    const int place = column == tq47::kToneFirstNumber ? 2 : column == tq47::kToneSecondNumber ? 3 : column + 1;
    grid->addWidget(widget, row, place);
}
