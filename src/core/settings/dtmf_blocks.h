// The DTMF signalling blocks: ANI, DTMF settings, the ten DTMF codes and the
// ten paging codes. Codes are strings of signalling digits ("0"-"9", "A"-"D",
// "*", "#"), kept in the image as 4-bit digit codes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

struct AniBlock {
    std::uint8_t aniType = 0;  // 0 "DTMF", 1 "Option ANI"
    std::uint8_t aniTransmit = 0;
    std::uint8_t aniDelay = 0;
    std::uint8_t aniSpeed = 0;
    std::string aniCode;  // up to 15 digits
    std::string emergencyCode;
    std::uint8_t encryptionDevice = 0;  // read only: 0 "Yes", 1 "No "

    static std::span<const FieldRow<AniBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image);
    void StoreToImage(RadioImage& image) const;

    bool operator==(const AniBlock&) const = default;
};

struct DtmfBlock {
    std::string pauseCode;  // empty or one digit
    std::uint8_t pauseTime = 0;
    std::uint8_t dtmfSpeed = 0;
    std::uint8_t dtmfMonitor = 0;
    std::uint8_t answerBack = 0;
    std::uint8_t autoReset = 0;
    std::uint8_t callTimes = 0;
    std::uint8_t dtmfKeypad = 0;
    // Read only, from the option and ANI settings.
    std::uint8_t dtmfReceiver = 0;  // 0 "Yes", 1 "No "
    std::uint8_t aniType = 0;
    std::uint8_t dtmf16Keypad = 0;  // 0 "Yes", 1 "No "

    static std::span<const FieldRow<DtmfBlock>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image);
    // With the 2Tone unit, answer back and auto reset belong to the 2Tone
    // parameters and are not written.
    void StoreToImage(RadioImage& image, int optionType) const;

    bool operator==(const DtmfBlock&) const = default;
};

struct DtmfCodes {
    std::array<std::string, kCodeCount> codes{};  // DTMF codes 1-10

    static std::span<const FieldRow<DtmfCodes>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image);
    void StoreToImage(RadioImage& image) const;

    bool operator==(const DtmfCodes&) const = default;
};

// Without the 2Tone unit the group code bytes hold paging codes.
struct PagingCodeTable {
    std::array<PagingCode, kCodeCount> entries{};

    static std::span<const FieldRow<PagingCodeTable>> Fields();
    static void AppendDecls(std::vector<FieldDecl>& out);

    void SetDefaults();
    void LoadFromImage(const RadioImage& image);
    // A code of one or two digits is filled with "0" on the right.
    void StoreToImage(RadioImage& image) const;

    bool operator==(const PagingCodeTable&) const = default;
};

// "ENC Only", "ENC & DEC".
ValueList PagingModeList();

}  // namespace tq47
