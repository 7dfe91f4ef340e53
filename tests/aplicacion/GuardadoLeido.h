// A save through the commands read back: the bytes the program writes, for byte-for-byte tests.
#pragma once

#include "aplicacion/Comandos.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Saves to `ruta` (replacing what stands there) and returns the file's bytes; empty when the
// save failed.
inline QByteArray GuardadoLeido(CComandos& comandos, const QString& ruta) {
    QFile::remove(ruta);
    if (!comandos.GuardarFichero(ruta)) {
        return {};
    }
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
