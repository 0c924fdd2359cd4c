// CTwoToneTableDlg: 2 Tone Edit, the one parameter dialog its table cannot
// lay out alone. Its fifty controls stand in ten rows under the headings
// "Group", "1st" and "2nd"; a row's tone combos (standard tones) and its
// tone number edits (user-defined tones) share the same two places, and
// the model shows the one pair or the other.
#pragma once

#include "ui/settings/param_dialog.h"

class CTwoToneTableDlg : public CParamDialog {
    Q_OBJECT
public:
    using CParamDialog::CParamDialog;

protected:
    void Place(const tq47::DialogControl& control, QLabel* label, QWidget* widget, QGridLayout* grid) override;
    QString SpokenName(const tq47::DialogControl& control, const QString& line) const override;

private:
    QString Heading(int heading) const;
};
