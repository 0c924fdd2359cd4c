// The parameter dialogs' text rules on any text: each edit's input class
// (what typing and paste leave of a text), the commit rules that clamp or
// refuse it, selections in and out of the lists, typing followed by the
// rules that read it, and OK storing it all. A refused commit leaves the
// control's value as it was, and filtering is done once for all.
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_table.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/document/radio_data.h"
#include "core/settings/commit_rules.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace tq47;
    fuzz::Input input(bytes, size);
    const auto tables = DialogTables();
    const DialogTable& table = *tables[input.Byte() % tables.size()];
    if (table.controls.empty()) return 0;

    RadioData data;
    ResetImage(data);
    data.fileLoaded = true;
    // A few image bytes from the input, so the dialogs open on odd values too.
    for (int n = input.Byte() % 8; n > 0; --n) {
        const int at = input.Range(0, static_cast<int>(kImageSize) - 1);
        data.image[static_cast<std::size_t>(at)] = input.Byte();
    }
    LoadAllFromImage(data);
    const auto model = MakeDialogModel(table.templateId);
    fuzz::QuietPrompter prompter;
    model->maintenance = input.Byte() & 1;
    model->Open(data);

    for (int step = 0; step < 24 && !input.Empty(); ++step) {
        const auto& control = table.controls[input.Byte() % table.controls.size()];
        const int id = control.id;
        // The window and tq47 settings only let a person change what is
        // enabled (maintenance-only controls need maintenance mode).
        if (!model->Enabled(id)) continue;
        switch (input.Byte() % 5) {
        case 0: {
            // Typing and paste go through the edit's input class; what it
            // leaves passes it again unchanged.
            const std::string typed = input.Text(48);
            const int limit = input.Range(0, 12);
            const std::string once = FilterInput(control.inputClass, typed, limit);
            TQ47_FUZZ_CHECK(FilterInput(control.inputClass, once, limit) == once);
            TQ47_FUZZ_CHECK(limit == 0 || static_cast<int>(once.size()) <= limit);
            break;
        }
        case 1: {
            const std::string typed = input.Text(48);
            const std::string was = model->Text(id);
            if (!model->Commit(id, typed)) TQ47_FUZZ_CHECK(model->Text(id) == was);
            break;
        }
        case 2: {
            const int index = input.Range(-2, 300);
            prompter.answer = input.Byte() & 1 ? Answer::kYes : Answer::kNo;
            if (model->Confirm(id, index, prompter)) (void)model->Select(id, index);
            break;
        }
        case 3:
            model->Typing(id, input.Text(48));
            (void)model->Shown(id);
            for (const auto& other : table.controls) {
                (void)model->Enabled(other.id);
                (void)model->Visible(other.id);
            }
            model->EndTyping(id);
            break;
        default:
            (void)model->SelectionText(id);
            (void)model->OfferedItems(id);
            break;
        }
    }
    prompter.answer = input.Byte() & 1 ? Answer::kYes : Answer::kNo;
    model->Accept(data, prompter);
    // What OK stored opens again as it was stored.
    StoreAllToImage(data);
    const RadioImage stored = data.image;
    LoadAllFromImage(data);
    StoreAllToImage(data);
    TQ47_FUZZ_CHECK(data.image == stored);
    return 0;
}
