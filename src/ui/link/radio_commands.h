// The Radio menu's Upload and Download (menu and toolbar): what they do to
// the document before and after the access gauge. The link and its gauge
// are the long-lived RadioLink's.
#pragma once

class RadioLink;

namespace tq47 {
class CTQ47Doc;
}

class RadioCommands {
public:
    RadioCommands(tq47::CTQ47Doc& doc, RadioLink& link) : doc_(doc), link_(link) {}

    void Upload();
    void Download();

private:
    tq47::CTQ47Doc& doc_;
    RadioLink& link_;
};
