// The Signalling menu's dialogs: ANI Setting, DTMF Setting, DTMF Code,
// Paging Code, 2Tone Parameters and 2 Tone Edit (the 2-tone table). They
// take their controls' values only when OK is pressed; the models hold
// them until Store.
#pragma once

#include <array>
#include <string_view>

#include "core/dialogs/dialog_model.h"
#include "core/settings/settings.h"

namespace tq47 {

const DialogTable& AniTable();
const DialogTable& DtmfTable();
const DialogTable& DtmfCodeTable();
const DialogTable& PagingTable();
const DialogTable& TwoToneParamsTable();
const DialogTable& TwoToneEditTable();

inline constexpr int kPagingModeFirst = 3311;  // the "ENC Only"/"ENC & DEC" combos 3311-3320
inline constexpr int kToneFormatControl = 3404;

// 2 Tone Edit: row r (0-9) uses five ids from 3501 + 5r.
enum TwoToneEditColumn : int { kToneGroup, kToneFirst, kToneSecond, kToneFirstNumber, kToneSecondNumber };
constexpr int TwoToneEditId(int row, TwoToneEditColumn column) { return 3501 + 5 * row + column; }

class AniDialog : public BlockDialog<AniBlock> {
public:
    const DialogTable& Table() const override { return AniTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    // ANI Type only without the encryption device; "Option ANI" leaves the
    // other controls disabled (OK stores their values unchanged).
    const char* Disabled(int id) const override;
};

class DtmfDialog : public BlockDialog<DtmfBlock> {
public:
    int optionType = 0;

    const DialogTable& Table() const override { return DtmfTable(); }
    void Load(const RadioData& data) override;
    // With the 2Tone unit answer back and auto reset are the 2Tone dialog's.
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    // Pause Time only while the pause code field holds a character;
    // Answer Back, Auto Reset and Call Times not with the 2Tone unit, Answer
    // Back and Auto Reset only with the DTMF receiver; DTMF Keypad only with
    // the DTMF 16 keypad.
    const char* Disabled(int id) const override;
};

class DtmfCodeDialog : public BlockDialog<DtmfCodes> {
public:
    const DialogTable& Table() const override { return DtmfCodeTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;
};

class PagingCodeDialog : public BlockDialog<PagingCodeTable> {
public:
    // Rows committed empty: on OK the channels that use them lose that code.
    std::array<bool, kCodeCount> emptied{};

    const DialogTable& Table() const override { return PagingTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    // A row's mode shows "ENC Only" while its code field is empty.
    int Selection(int id) const override;
    bool Select(int id, int index) override;
    // An empty code also sets its row to "ENC Only"; a code of one or two
    // digits is filled with "0" at once, as it will be stored.
    bool Commit(int id, std::string_view typed) override;
    // A row's mode only while its code field holds text.
    const char* Disabled(int id) const override;
};

class TwoToneDialog : public BlockDialog<TwoToneParams> {
public:
    int optionType = 0;
    int toneFormat = kToneFormatStandard;

    const DialogTable& Table() const override { return TwoToneParamsTable(); }
    void Load(const RadioData& data) override;
    // A new tone format empties all ten 2-tone entries, and the channels
    // using codes 1-10 lose them.
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    int Selection(int id) const override;
    bool Select(int id, int index) override;
};

// Standard tones are chosen by group and position in combos, user-defined
// tones typed as their numbers.
class TwoToneTableDialog : public DialogModel {
public:
    TwoToneTable table;
    TwoToneTable loaded;
    int toneFormat = kToneFormatStandard;

    const DialogTable& Table() const override { return TwoToneEditTable(); }
    void Load(const RadioData& data) override;
    // Rows that are off clear the signalling code of the channels using them
    // (user-defined rows only when switched off here).
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    ValueList Items(int id) const override;
    int Selection(int id) const override;
    // A new standard group starts at its first tones; switching a user row
    // on gives it tone 045 twice.
    bool Select(int id, int index) override;
    std::string Text(int id) const override;
    bool Commit(int id, std::string_view typed) override;
    // Standard tones show the group and tone combos, user-defined ones the
    // group and the two number edits; a row that is off leaves its tones
    // disabled.
    bool Visible(int id) const override;
    const char* Disabled(int id) const override;
};

}  // namespace tq47
