/*
 * Keeps the Power Saving and Miscellaneous settings as one table of field rows, each binding a
 * PowerMiscBlock member to its bits in the image, a value list, a default and the declaration of
 * its control. Every method runs the shared field-row helpers over that single table, so
 * declaring, defaulting, loading and storing a setting all follow its row. Storing adds one rule
 * of its own: it writes a copy whose encryption type is cleared when EncryptionTypeSelectable
 * rejects the image's option bits.
 */
#include "core/settings/power_misc_block.h"

#include "core/image/identification.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

using PowerMiscRow = FieldRow<PowerMiscBlock>;

// The transmit timer row reads 0x61 bits 7-5, three bits, so each of its eight codes has a text
// here.
constexpr const char* kTransmitTimer[] = {"0.5 Mins", "1   Mins", "2   Mins", "3   Mins",
                                          "4   Mins", "5   Mins", "6   Mins", "7   Mins"};
// Indexed by micGain in the same order as kMicGainBytes; the row's Codes makes the stored byte
// kMicGainBytes[micGain], so micGain 2, "Standard", writes 122.
constexpr const char* kMicGain[] = {"+6db    ", "+3db    ", "Standard", "-3db    ", "-6db    ", "-9db    "};
// One-bit lists: code 0 takes the first text and code 1 the second, e.g. lamp mode from 0x5E bit
// 6.
constexpr const char* kLampMode[] = {"Key On", "5 Secs"};
constexpr const char* kPttDelay[] = {"off      ", "300 msecs"};
constexpr const char* kLchkTxTime[] = {"25 Secs", "55 Secs"};
// Read from 0x6C bit 1; StoreToImage writes 0, "DVS-35  ", whatever the block holds, unless the
// image allows choosing the type.
constexpr const char* kEncryptionType[] = {"DVS-35  ", "Hi Level"};

// Bytes 0x5E bit 6, 0x60, 0x61, 0x6C bit 1, 0x6D, 0x70 bits 7-5, 0x72 bits 7-6, 0x73-0x75;
// the power-on tag (kPowerOnTag).
// The MIC gain starts at "+3db    ", which is also what an unknown byte reads as;
// the beep level starts audible, in the middle of its 1-32 range.
// clang-format off
constexpr PowerMiscRow kPowerMiscRows[] = {
    PowerMiscRow{&PowerMiscBlock::lampMode, "power: lamp mode", {0x5E, 6, 1}, {kLampMode}, 0,
      {2159, "&Lamp mode", "Lamp mode", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::apoTime, "power: APO time", {0x60, 6, 2}, {kApo}, 0,
      {2156, "&APO Time mode", "Automatic Power Off after APO Time expired", "0 ... 8 hrs"}},
    PowerMiscRow{&PowerMiscBlock::pttDelay, "misc: PTT delay", {0x60, 5, 1}, {kPttDelay}, 0,
      {2502, "P&TT Delay", "Delay Time after PTT release and before transmitter shut off", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::bell, "misc: bell", {0x60, 4, 1}, {kDisabledEnabled}, 0,
      {2503, "&Bell", "Eanble/Dsiable Bell", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::monitorMode, "misc: monitor mode", {0x60, 3, 1}, {kDisabledEnabled}, 0,
      {2504, "&Monitor mode", "Monitor mode", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::receiveSave, "power: receive save", {0x60, 0, 3}, {kReceiveSave}, 0,
      {2157, "Re&ceive Save mode", "Determine the proportion of receiver on and off time", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::transmitTimer, "power: transmit timer", {0x61, 5, 3}, {kTransmitTimer}, 0,
      {2153, "&Transmit Timer", "Maximum transmit time allowed when TOT is select for a channel", "0.5 .. 7 mins"}},
    PowerMiscRow{&PowerMiscBlock::penaltyTimer, "power: penalty timer", {0x61, 2, 2}, {kPenalty, "%s Secs"}, 0,
      {2154, "&Penalty Timer", "Transmit inhibit time applied when TOT is violated", "0 .. 60 secs"}},
    PowerMiscRow{&PowerMiscBlock::releaseTimer, "power: release timer", {0x61, 0, 2}, {kRelease, "%s Secs"}, 0,
      {2155, "&Release Timer", "Transmit inhibit time applied after releasing PTT button", "0 ... 5 secs"}},
    PowerMiscRow{&PowerMiscBlock::encryptionType, "misc: encryption type", {0x6C, 1, 1}, {kEncryptionType}, 0,
      {2510, "&Encryption Type", "Encryption Type DVS-35/Hi Level", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::noiseCancelMic, "misc: noise cancelling mic", {0x6D, 7, 1}, {kDisabledEnabled}, 0,
      {2505, "&Noise Cancel MIC", "Enable/Disable Noise Cancelling MIC", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::ctcssTailElim, "misc: CTCSS tail elimination", {0x6D, 6, 1}, {kDisabledEnabled}, 0,
      {2506, "CTCSS Tai&l Elim", "Squelch Tail Elimination", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::rxLamp, "power: RX lamp", {0x6D, 4, 1}, {kOffOn}, 0,
      {2160, "R&X Lamp", "Turn RX Lamp On/OFF", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::dcsComplement, "misc: DCS complement", {0x6D, 1, 1}, {kDisabledEnabled}, 0,
      {2500, "DCS &Complement", "DCS Complement Enabled/Disabled", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::radioClone, "misc: radio to radio clone", {0x6D, 0, 1}, {kDisabledEnabled}, 0,
      {2507, "&Radio to Radio Clone", "Enable/Disable radio to radio cloning", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::powerOnCondition, "misc: power-on condition", {0x70, 5, 3}, {kPowerOnCondition}, 0,
      {2501, "&Power On Condition", "Power On Condition", kSelectHint}}.PartialList("four conditions"),
    PowerMiscRow{&PowerMiscBlock::lchkBeep, "misc: LCHK beep", {0x72, 7, 1}, {kDisabledEnabled}, 0,
      {2508, "LCH&K Beep", "LCHK Beep", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::lchkTxTime, "misc: LCHK TX time", {0x72, 6, 1}, {kLchkTxTime}, 0,
      {2509, "&LCHK TX Time", "LCHK transmit time (25 secs or 55 secs)", kSelectHint}},
    PowerMiscRow{&PowerMiscBlock::afVolumeMin, "power: AF volume minimum", {0x73, 0, 8}, {.format = "%-3d", .count = 256}, 0,
      {2152, "AF &Vr MIN Level", "AF Vr Minimun A/D value", "0 .. 255", 3, 2, IntegerRule(0, 255, "%-3d")}},
    PowerMiscRow{&PowerMiscBlock::micGain, "power: MIC gain", {PowerMiscBlock::kMicGain.offset, 0, 8}, {kMicGain}, 1,
      {2158, "&MIC Gain", "Adjust MIC gain", kSelectHint}}.Codes(PowerMiscBlock::kMicGainBytes)
        .PartialList("six gain bytes; any other reads as +3db"),
    PowerMiscRow{&PowerMiscBlock::beepLevel, "power: beep level", {PowerMiscBlock::kBeepLevel.offset, 0, 8}, {.format = "%-2d", .count = 33}, 16,
      {2151, "&Beep Level", "Adjust Beep Level", "1 ... 32", 2, 2, IntegerRule(0, 32, "%-2d")}},
    // Bytes the tag reader stops at (codes past the character set) survive
    // as long as the tag itself is not changed.
    PowerMiscRow::Chars({&PowerMiscBlock::powerOnTag}, "power: power-on tag", PowerMiscBlock::kPowerOnTag, "SELFTEST",
             {2150, "P&ower ON Tag", "Edit Power-ON Alpha Tag display", nullptr, 8, 4, TextRule(' ')}),
};
// clang-format on

}  // namespace

// Returns a view of the static table, valid for the whole program.
std::span<const FieldRow<PowerMiscBlock>> PowerMiscBlock::Fields() { return kPowerMiscRows; }

void PowerMiscBlock::AppendDecls(std::vector<FieldDecl>& out) { tq47::AppendDecls(out, Fields()); }

// Takes each row's default column, so the beep level becomes 16, the MIC gain 1 ("+3db    ") and
// the tag "SELFTEST".
void PowerMiscBlock::SetDefaults() { SetDefaultFields(*this, Fields()); }

// Unlike Scan, no context argument is passed.
void PowerMiscBlock::LoadFromImage(const RadioImage& image) { LoadFields(*this, Fields(), image); }

// Both option bits must agree: the no-encryption flag clear and the DTMF-receiver-absent flag set;
// an image whose second flag reads 0 makes the type unselectable whatever the first says.
bool EncryptionTypeSelectable(const RadioImage& image) {
    return Read(image, opt::kNoEncryption) == 0 && Read(image, opt::kDtmfReceiverAbsent) == 1;
}

// Works on a copy so the clearing reaches only the image: with encryptionType 1 and rejecting
// option bits, the image gets 0 while this block keeps 1.
void PowerMiscBlock::StoreToImage(RadioImage& image) const {
    PowerMiscBlock stored = *this;
    if (!EncryptionTypeSelectable(image)) stored.encryptionType = 0;
    StoreFields(stored, Fields(), image);
}

}  // namespace tq47
