/*
 * Lays out the ANI, DTMF settings, DTMF code and paging code blocks in the radio image as constant
 * FieldRow tables. Each row ties a struct member to its bits, its list of shown values and its
 * dialog edit. Each block's methods only hand their table to the shared AppendDecls,
 * SetDefaultFields, LoadFields and StoreFields helpers, so a layout change is a row change. The
 * two code tables are built in compile-time loops from a base offset. ReadPagingCode and
 * StorePagingCode pack a paging code into its two bytes.
 */
#include "core/settings/dtmf_blocks.h"

#include "core/image/identification.h"
#include "core/image/tones.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

constexpr const char* kAniTypes[] = {"DTMF", "Option ANI"};
constexpr const char* kAniTransmit[] = {"PTT Pressed", "PTT Released"};
constexpr const char* kAniDelays[] = {"50 msec", "100 msec", "300 msec", "500 msec"};
constexpr const char* kPauseTimes[] = {"0.5 sec", "1 sec", "2 sec", "3 sec", "4 sec", "5 sec", "6 sec", "7 sec"};
constexpr const char* kDtmfSpeeds[] = {"50  msec", "100 msec"};
constexpr const char* kDisableEnable[] = {"Disable", "Enable"};
constexpr const char* kPagingModes[] = {"ENC Only", "ENC & DEC"};

// Used by the ANI rows and by the read-only ANI type row of the DTMF block, so both blocks show
// the same bit.
constexpr BitField kAniType{0x6C, 0, 1};

// ANI: 0x6C bit 0, 0x72 bits 4-0, the two codes at 0x102 and 0x10A.
using RA = FieldRow<AniBlock>;
// clang-format off
constexpr RA kAniRows[] = {
    RA{&AniBlock::aniType, "ani: ANI type", kAniType, {kAniTypes}, 0,
       {3001, "&ANI Type", "ANI Type DTMF/Option ANI", kSelectHint}},
    RA{&AniBlock::aniTransmit, "ani: ANI transmit", {0x72, 4, 1}, {kAniTransmit}, 0,
       {3002, "ANI &Transmit", "ANI Transmit Method", kSelectHint}},
    RA{&AniBlock::aniDelay, "ani: ANI delay", {0x72, 2, 2}, {kAniDelays}, 0,
       {3003, "ANI &Delay", "Delay Time between PTT pressed and first code out", kSelectHint}},
    RA{&AniBlock::aniSpeed, "ani: ANI speed", {0x72, 0, 2}, {kAniSpeeds}, 0,
       {3004, "ANI &Speed", "Time Duration for each digit", kSelectHint}},
    RA{&AniBlock::encryptionDevice, "ani: encryption device", opt::kNoEncryption, {kYesNoItems}, 0}.ReadOnly(),
    RA::Digits({&AniBlock::aniCode}, "ani: ANI code", {{0x102, 8}},
               {3005, "ANI &Code", "ANI Code (Max. 15 digits)", kEnterHint, 15, 3, TextRule()}),
    RA::Digits({&AniBlock::emergencyCode}, "ani: emergency code", {{0x10A, 8}},
               {3006, "&Emergency Code", "Emergency Code (Max. 15 digits)", kEnterHint, 15, 3, TextRule()}),
};
// clang-format on

// DTMF: 0x100 (pause), 0x101, 0x71 bit 0.
using RD = FieldRow<DtmfBlock>;
// Answer back and auto reset take bits 7 and 6 of 0x101, which they share with the keypad (bit 5),
// speed (bit 4) and call times (bits 1-0) rows.
constexpr BitField kAnswerBack{0x101, 7, 1};
constexpr BitField kAutoReset{0x101, 6, 1};
// clang-format off
constexpr BitField kCallTimesField{0x101, 0, 2};
// Pause time takes bits 6-4 of 0x100, between the pause code's digit (bits 3-0) and its none flag
// (bit 7).
constexpr RD kDtmfRows[] = {
    RD{&DtmfBlock::pauseTime, "dtmf: pause time", {0x100, 4, 3}, {kPauseTimes}, 0,
       {3102, "&Pause Time", "Select DTMF Pause Time", kSelectHint}},
    RD{&DtmfBlock::answerBack, "dtmf: answer back", kAnswerBack, {kOffOnShort}, 0,
       {3105, "&Answer Back", "Enabled/Disabled Answer Back function", kSelectHint}},
    RD{&DtmfBlock::autoReset, "dtmf: auto reset", kAutoReset, {kOffOnShort}, 0,
       {3106, "Auto &Reset", "Automatic reset after scan resume time 2 expired", kSelectHint}}.Shared(kShareCallSettings),
    RD{&DtmfBlock::dtmfKeypad, "dtmf: DTMF keypad", {0x101, 5, 1}, {kDisableEnable}, 0,
       {3108, "DTMF &Keypad", "Disable DTMF Keypad", kSelectHint}},
    RD{&DtmfBlock::dtmfSpeed, "dtmf: DTMF speed", {0x101, 4, 1}, {kDtmfSpeeds}, 0,
       {3103, "DTMF &Speed", "DTMF Transmit Speed", kSelectHint}},
    RD{&DtmfBlock::callTimes, "dtmf: call times", kCallTimesField, {kCallTimes}, 0,
       {3107, "&Call Times", "Number of times of alert tone will be emitted on paging call receive", kSelectHint}}
        .Shared(kShareCallSettings),
    RD{&DtmfBlock::dtmfMonitor, "dtmf: DTMF monitor", {0x71, 0, 1}, {kDisableEnable}, 0,
       {3104, "DTMF &Monitor", "DTMF Monitor mode", kSelectHint}},
    RD{&DtmfBlock::dtmfReceiver, "dtmf: DTMF receiver", opt::kDtmfReceiverAbsent, {kYesNoItems}, 0}.ReadOnly(),
    RD{&DtmfBlock::aniType, "dtmf: ANI type", kAniType, {kAniTypes}, 0}.ReadOnly(),
    RD{&DtmfBlock::dtmf16Keypad, "dtmf: DTMF 16 keypad", opt::kDtmf16Absent, {kYesNoItems}, 0}.ReadOnly(),
    // The pause code: 0x100 bit 7 set = none, bits 3-0 the digit; none is
    // written with the digit "D" (13). Declared after the pause time that
    // shares its byte.
    RD::Digit({&DtmfBlock::pauseCode}, "dtmf: pause code", {{0x100, 0, 4}, {0x100, 7, 1}, 13},
              {3101, "&DTMF Pause Code", "Specify DTMF Pause Character", kEnterHint, 1, 3, TextRule()}),
};
// clang-format on

// DTMF codes 1-10 at 0x112, eight bytes each; an empty code clears its first byte.
constexpr const char* kDtmfCodeNames[kCodeCount] = {
    "dtmf codes: code 1", "dtmf codes: code 2", "dtmf codes: code 3", "dtmf codes: code 4", "dtmf codes: code 5",
    "dtmf codes: code 6", "dtmf codes: code 7", "dtmf codes: code 8", "dtmf codes: code 9", "dtmf codes: code 10"};
// The tenth label's mnemonic is '&0', so the ten codes take the keys 1-9 and then 0.
constexpr const char* kDtmfCodeLabels[kCodeCount] = {"DTMF  &1", "DTMF  &2", "DTMF  &3", "DTMF  &4", "DTMF  &5",
                                                     "DTMF  &6", "DTMF  &7", "DTMF  &8", "DTMF  &9", "DTMF  &0"};
using RC = FieldRow<DtmfCodes>;
// clang-format off
constexpr auto kDtmfCodeRows = [] {
    // An immediately invoked lambda builds the ten rows at compile time, so the table stays
    // constexpr like the hand-written ones.
    std::array<RC, kCodeCount> rows{};
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        // Code n starts at 0x112 + 8n: code 1 at 0x112 and code 10 at 0x15A, whose eight bytes end
        // at 0x161, just before the paging codes at 0x162.
        const auto offset = static_cast<std::uint16_t>(0x112 + 8 * n);
        rows[n] = RC::Digits(Entry(&DtmfCodes::codes, n), kDtmfCodeNames[n], {{offset, 8}, true},
                             {3201 + static_cast<int>(n), kDtmfCodeLabels[n], "DTMF Code", kEnterHint, 15, 3, TextRule()});
    }
    return rows;
}();
// clang-format on

// Paging codes 1-10 at 0x162, two bytes each (PagingCodeField); the same
// bytes hold the 2-tone table with the 2Tone unit.
constexpr const char* kPagingNames[kCodeCount] = {
    "paging codes: code 1", "paging codes: code 2", "paging codes: code 3", "paging codes: code 4",
    "paging codes: code 5", "paging codes: code 6", "paging codes: code 7", "paging codes: code 8",
    "paging codes: code 9", "paging codes: code 10"};
constexpr const char* kPagingLabels[kCodeCount] = {"PAGE  &1", "PAGE  &2", "PAGE  &3", "PAGE  &4", "PAGE  &5",
                                                   "PAGE  &6", "PAGE  &7", "PAGE  &8", "PAGE  &9", "PAGE  &0"};
// The edits are 3301-3310; each row's mode combo is 3311-3320 with "ENC Only", "ENC & DEC".
using RP = FieldRow<PagingCodeTable>;
// clang-format off
constexpr auto kPagingRows = [] {
    std::array<RP, kCodeCount> rows{};
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        // Entry n sits 2n bytes past kGroupCodeTable; the edit ids run 3301-3310 in the same
        // order.
        const auto offset = static_cast<std::uint16_t>(kGroupCodeTable + 2 * n);
        rows[n] = RP::Paging(Entry(&PagingCodeTable::entries, n), kPagingNames[n], {offset},
                             {3301 + static_cast<int>(n), kPagingLabels[n], "Page Code", kEnterHint, 3, 7, TextRule()})
                      .Shared(kShareGroupCodes);
    }
    return rows;
}();
// clang-format on

constexpr std::uint8_t kNoCode = 0xFF;

}  // namespace

// Two 0xFF bytes are an empty slot and read as a default PagingCode. Otherwise the digits are the
// low nibble of the first byte and then both nibbles of the second, and the mode is bit 5 of the
// first: bytes 0x21 0x23 give digit codes 1, 2, 3 with mode 1. Bits 4, 6 and 7 of the first byte
// are not read.
PagingCode ReadPagingCode(ConstBytes image, PagingCodeField f) {
    const std::uint8_t b0 = image[f.offset];
    const std::uint8_t b1 = image[f.offset + 1u];
    if (b0 == kNoCode && b1 == kNoCode) return {};
    PagingCode entry;
    entry.code = {DigitToChar(b0 & 0x0F), DigitToChar(b1 >> 4), DigitToChar(b1 & 0x0F)};
    entry.encDec = (b0 >> 5) & 1u;
    return entry;
}

void StorePagingCode(Bytes image, PagingCodeField f, PagingCode entry) {
    // A code is made exactly three digits ("12" becomes "120", and longer codes are cut). An empty
    // code has its mode cleared, since an empty slot stores none.
    if (!entry.code.empty())
        entry.code.resize(3, '0');
    else
        entry.encDec = 0;
    // Unchanged entries keep their bytes, bits that carry nothing included.
    if (ReadPagingCode(image, f) == entry) return;
    // An empty code is written as 0xFF 0xFF, the pattern ReadPagingCode takes as empty.
    std::uint8_t b0 = kNoCode;
    std::uint8_t b1 = kNoCode;
    if (!entry.code.empty()) {
        b0 = static_cast<std::uint8_t>((entry.encDec & 1u) << 5 | CharToDigit(entry.code[0]));
        b1 = static_cast<std::uint8_t>(CharToDigit(entry.code[1]) << 4 | CharToDigit(entry.code[2]));
    }
    image[f.offset] = b0;
    image[f.offset + 1u] = b1;
}

// ---- ANI

std::span<const FieldRow<AniBlock>> AniBlock::Fields() { return kAniRows; }

void AniBlock::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void AniBlock::SetDefaults() { SetDefaultFields(*this, Fields()); }

void AniBlock::LoadFromImage(const RadioImage& image) { LoadFields(*this, Fields(), image); }

void AniBlock::StoreToImage(RadioImage& image) const { StoreFields(*this, Fields(), image); }

// ---- DTMF

std::span<const FieldRow<DtmfBlock>> DtmfBlock::Fields() { return kDtmfRows; }

void DtmfBlock::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void DtmfBlock::SetDefaults() { SetDefaultFields(*this, Fields()); }

void DtmfBlock::LoadFromImage(const RadioImage& image) { LoadFields(*this, Fields(), image); }

void DtmfBlock::StoreToImage(RadioImage& image, int optionType) const {
    // The predicate is asked per row. It drops only the answer back and auto reset rows, matched
    // by member pointer, and only when optionType is kOption2Tone; every other row, and every row
    // under any other option, is stored.
    StoreFields(*this, Fields(), image, {}, [&](const RD& row) {
        return optionType != kOption2Tone ||
               (row.member != &DtmfBlock::answerBack && row.member != &DtmfBlock::autoReset);
    });
}

// ---- DTMF codes

std::span<const FieldRow<DtmfCodes>> DtmfCodes::Fields() { return kDtmfCodeRows; }

void DtmfCodes::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void DtmfCodes::SetDefaults() { SetDefaultFields(*this, Fields()); }

void DtmfCodes::LoadFromImage(const RadioImage& image) { LoadFields(*this, Fields(), image); }

void DtmfCodes::StoreToImage(RadioImage& image) const { StoreFields(*this, Fields(), image); }

// ---- Paging codes

std::span<const FieldRow<PagingCodeTable>> PagingCodeTable::Fields() { return kPagingRows; }

void PagingCodeTable::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

void PagingCodeTable::SetDefaults() { SetDefaultFields(*this, Fields()); }

void PagingCodeTable::LoadFromImage(const RadioImage& image) { LoadFields(*this, Fields(), image); }

void PagingCodeTable::StoreToImage(RadioImage& image) const { StoreFields(*this, Fields(), image); }

ValueList PagingModeList() { return {kPagingModes}; }

}  // namespace tq47
