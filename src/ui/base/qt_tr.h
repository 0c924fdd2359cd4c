// The core's translations as Qt strings: the window's own texts go through
// the same catalogs as the core's (core/base/translation.h), marked QTr(...)
// so the template picks them up.
#pragma once

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QString>
#include <string_view>

#include "core/base/translation.h"
#include "ui/base/qt_text.h"

inline QString QTr(std::string_view english) { return Q(tq47::Tr(english)); }
// A text from a core table that may be null (no label, no hint).
inline QString QTr(const char* english) { return english ? QTr(std::string_view(english)) : QString(); }

// Qt's own catalogs are not loaded: in another language the standard
// buttons of a button box or a message box say ours; in English they keep
// the platform's texts. A null text for a button we do not use.
inline QString StandardButtonText(int button) {
    switch (button) {
    case QDialogButtonBox::Ok: return QTr("OK");
    case QDialogButtonBox::Cancel: return QTr("Cancel");
    case QDialogButtonBox::Close: return QTr("Close");
    case QDialogButtonBox::Help: return QTr("Help");
    case QDialogButtonBox::Yes: return QTr("&Yes");
    case QDialogButtonBox::No: return QTr("&No");
    default: return {};
    }
}

template <typename Box>
void TrStandardButtons(Box* box) {
    if (tq47::CurrentLanguage().empty()) return;
    for (QAbstractButton* button : box->buttons()) {
        const QString text = StandardButtonText(static_cast<int>(box->standardButton(button)));
        if (!text.isNull()) button->setText(text);
    }
}
