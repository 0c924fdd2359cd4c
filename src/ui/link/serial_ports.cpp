#include "ui/link/serial_ports.h"

#include <QSerialPortInfo>

#include "core/app/app_settings.h"

std::vector<tq47::PortChoice> AvailablePorts() {
    std::map<std::string, tq47::PortAdapter> adapters;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        adapters[info.systemLocation().toStdString()] = {info.description().toStdString(),
                                                         info.manufacturer().toStdString()};
    }
    return tq47::PortChoices(tq47::ListSerialDevices(), adapters, tq47::ResolveDevicePath);
}
