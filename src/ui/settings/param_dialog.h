// CParamDialog: the one dialog the fifteen parameter dialogs are built on.
// It walks its dialog's table (controls in tab order: a label and its
// combo or edit per line, a control without a label beside the one before)
// and shows what the model holds; every change goes to the model, and
// after every change the lists, selections, texts, enabling and visibility
// are asked again. Its help bar shows the focused control's help line (the
// description, and the input hint in the second pane); F1 opens the
// dialog's topic. Each control is named for a screen reader by its label
// (its label's buddy) and described by its help line. OK ends the edit in progress, takes every edit whose text
// differs from the model's, and lets the model store (after its warning);
// Cancel leaves the document as it was.
#pragma once

#include <QDialog>
#include <map>
#include <memory>

#include "core/base/prompter.h"
#include "core/dialogs/dialog_model.h"

class CDropCombo;
class CFieldEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QStatusBar;

class CParamDialog : public QDialog {
    Q_OBJECT
public:
    CParamDialog(tq47::DialogModel& model, tq47::RadioData& radio, tq47::Prompter& prompter, QWidget* parent = nullptr);

    // Builds the controls; call once after construction (a subclass places
    // them its own way). MakeParamDialog (parameter_dialogs.h) chooses the
    // class for a model.
    void Build();

    tq47::DialogModel& Model() { return model_; }
    QWidget* Control(int id) const;
    CDropCombo* Combo(int id) const;
    CFieldEdit* Edit(int id) const;
    QLabel* Label(int id) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* HelpDescription() const { return helpText_; }
    QLabel* HelpHint() const { return helpHint_; }

    // Everything from the model again.
    void Refresh();

    void accept() override;

protected:
    // Where a control and its label go; the grid has the controls' lines.
    virtual void Place(const tq47::DialogControl& control, QLabel* label, QWidget* widget, QGridLayout* grid);
    // A control's accessible name, given the label of the line it is on: the
    // label read aloud; a control without a label of its own adds its help
    // line's description.
    virtual QString SpokenName(const tq47::DialogControl& control, const QString& line) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int row_ = -1;    // the line the last labelled control took
    int column_ = 0;  // the next free column on it

private:
    QWidget* MakeControl(const tq47::DialogControl& control);
    void ShowHelp(int id);
    void Chosen(int id, int comboIndex);
    void Committed(int id);
    void RefreshCombo(const tq47::DialogControl& control, CDropCombo* combo);

    tq47::DialogModel& model_;
    tq47::RadioData& data_;
    tq47::Prompter& prompter_;
    std::map<int, QWidget*> controls_;
    std::map<int, QLabel*> labels_;
    std::map<int, std::vector<int>> shownItems_;  // each combo's items, by list index
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QStatusBar* helpBar_ = nullptr;
    QLabel* helpText_ = nullptr;
    QLabel* helpHint_ = nullptr;
    bool refreshing_ = false;
};
