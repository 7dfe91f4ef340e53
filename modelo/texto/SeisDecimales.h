// Values as the scenario file holds them: "%f", six decimals, "." whatever the locale.
#pragma once

#include <string>

namespace modelo {

// Appends `valor` as printf's "%f" in the C locale writes it.
void EscribirSeisDecimales(std::string& texto, double valor);

// `valor` written with six decimals and read back: what a save and a reopen would give. A
// value held so is unchanged by it, so that what is saved is what is used. NaN and the
// infinities come back as they went in.
double RedondearComoFichero(double valor);

} // namespace modelo
