// Every change the channel editor makes is one undoable step of the
// document: the rule runs between CTQ47Doc::BeginStep and EndStep, and the
// step counts only when the data file's contents changed.
#pragma once

#include <utility>

#include "core/document/document.h"
#include "core/editor/cell_edit.h"

namespace tq47 {

// Runs `rule(RadioData&) -> EditResult` on the document's data as one step;
// `changed` in the result tells whether the data changed.
template <typename Rule>
EditResult EditStep(CTQ47Doc& doc, Rule&& rule) {
    const CTQ47Doc::UndoSnapshot before = doc.BeginStep();
    EditResult result = std::forward<Rule>(rule)(doc.Data());
    // A refused rule changed nothing; no comparison needed.
    result.changed = result.accepted && doc.EndStep(before);
    return result;
}

}  // namespace tq47
