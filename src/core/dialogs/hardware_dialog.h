// The Hardware Parameters dialog: band, reference oscillator, first IF and
// its injection side, channel step set, squelch timings, DCS polarity and
// the scan PLL register. It edits a copy of the hardware parameters object
// (and of the TX offset the band sets); OK puts them back, applies a band
// change to the channels and writes all working objects.
#pragma once

#include "core/dialogs/dialog_model.h"
#include "core/settings/panel_key_block.h"

namespace tq47 {

enum HardwareControl : int {
    kHwRefXtal = 2000,
    kHwFirstIf = 2001,
    kHwSquelchRelease = 2002,
    kHwScanPllB = 2003,
    kHwBand = 2005,
    kHwLocalOffset = 2006,
    kHwChannelStep = 2007,
    kHwSquelchDelay = 2008,
    kHwNoiseAttack = 2009,
    kHwNoiseHysteresis = 2010,
    kHwDcsRx = 2011,
    kHwDcsTx = 2012,
};

const DialogTable& HardwareTable();

// "5,6.25kHz     " ...: the step sets a band offers (UHF only the first).
ValueList StepSetList(int band);

class HardwareDialog : public DialogModel {
public:
    HardwareParams hardware;
    double txOffset = 0.0;
    // Stored on OK so that its option-unit rule runs after a change of unit.
    PanelKeyBlock panel;
    bool bandChanged = false;  // the menu handler refreshes the view by these
    bool hardwareChanged = false;

    const DialogTable& Table() const override { return HardwareTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    ValueList Items(int id) const override;
    int Selection(int id) const override;
    // A new band takes that band's defaults and TX offset at once; OK then
    // clears the channels and sets every frequency to the band's default.
    bool Select(int id, int index) override;
    // Another band is asked first: everything is replaced by its defaults.
    bool Confirm(int id, int index, Prompter& prompter) override;
    std::string Text(int id) const override;
    // Ref XTAL is kept at most 40.95 MHz (its four words hold no more) and
    // shows what the image will give back.
    bool Commit(int id, std::string_view typed) override;
};

}  // namespace tq47
