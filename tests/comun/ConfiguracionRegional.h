// ConfiguracionRegional: a locale whose decimal point is a comma, in force while it lives, for the
// tests that a file's numbers ignore the process locale.
#pragma once

#include <clocale>
#include <string>

namespace prueba {

class ConfiguracionRegional {
public:
    ConfiguracionRegional() {
        for (const char* nombre : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8", "fr_FR.UTF-8",
                                   "it_IT.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, nombre) != nullptr &&
                std::localeconv()->decimal_point == std::string(",")) {
                activa_ = true;
                return;
            }
        }
        std::setlocale(LC_ALL, "C");
    }
    ~ConfiguracionRegional() { std::setlocale(LC_ALL, "C"); }
    ConfiguracionRegional(const ConfiguracionRegional&) = delete;
    ConfiguracionRegional& operator=(const ConfiguracionRegional&) = delete;
    bool activa() const { return activa_; }

private:
    bool activa_ = false;
};

} // namespace prueba
