// The parameter dialogs' two controls. CFieldEdit is an edit field with a
// display state (read-only, window background) and an editing state
// (tooltip background): Enter or a double-click starts and ends editing, a
// character its input class accepts starts it, Escape puts the text back,
// leaving the field ends it. Ending an edit asks the dialog to commit it.
// What may be typed is the core's input class; pasted and dropped text goes
// through the same filter. Its colours are the desktop palette's, kept
// legible. CDropCombo opens its list on Enter.
#pragma once

#include <QComboBox>
#include <QLineEdit>

class CFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    CFieldEdit(int inputClass, int maxLength, QWidget* parent = nullptr);

    bool Editing() const { return editing_; }
    // Shows a text in display state (no limit: the printed value may be
    // longer than what can be typed).
    void ShowText(const QString& text);
    // Ends editing as leaving the field does; true when it was editing.
    bool EndEditing();

signals:
    // The field's text is to be committed (editing ended).
    void commitRequested();
    // The text changed while editing.
    void typing(const QString& text);
    // Escape put the text back.
    void editingCancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Pasted or dropped text, filtered as typing it would be, then cut to
    // what the field has room for.
    void InsertFiltered(const QString& text);
    void BeginEditing();
    void SetEditing(bool editing);
    void Paint();

    int inputClass_;
    int maxLength_;
    bool editing_ = false;
    bool painting_ = false;
    QString saved_;
};

class CDropCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CDropCombo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
