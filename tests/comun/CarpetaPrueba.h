// CarpetaPrueba: an empty folder of the test's own, removed with everything in it when it goes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace prueba {

// Gives a test its own directory under the system's temporary folder, emptied on construction and
// deleted on destruction. Paths built with operator/ go to the free functions that write and read
// whole files. The directory name comes from process id and test name alone, so keep one instance
// alive per test.
class CarpetaPrueba {
public:
    CarpetaPrueba() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = "tolvea_" + std::to_string(::getpid()) + "_" +
                             (test ? std::string(test->test_suite_name()) + "_" + test->name()
                                   : std::string("carpeta"));
        // Parameterized names contain slashes, which would nest directories: suite "A/B" with test
        // "Lee/0" ends in "A_B_Lee_0".
        std::replace(nombre.begin(), nombre.end(), '/', '_');
        ruta_ = std::filesystem::temp_directory_path() / nombre;
        std::filesystem::remove_all(ruta_);
        std::filesystem::create_directories(ruta_);
    }
    ~CarpetaPrueba() {
        // The error_code overload doesn't throw on a failed removal; an exception leaving a
        // destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(ruta_, error);
    }
    CarpetaPrueba(const CarpetaPrueba&) = delete;
    CarpetaPrueba& operator=(const CarpetaPrueba&) = delete;

    const std::filesystem::path& Ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }

    // Everything in the folder, sorted, so that a stray temporary shows.
    std::vector<std::string> Nombres() const {
        std::vector<std::string> nombres;
        for (const auto& entrada : std::filesystem::directory_iterator(ruta_)) {
            nombres.push_back(entrada.path().filename().string());
        }
        // directory_iterator gives no fixed order.
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

private:
    std::filesystem::path ruta_;
};

inline std::string Contenido(const std::filesystem::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    // A file that can't be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void Escribir(const std::filesystem::path& ruta, const std::string& texto) {
    // Replaces existing content; the temporary stream closes at the end of this statement,
    // flushing the text before returning.
    std::ofstream(ruta, std::ios::binary) << texto;
}

} // namespace prueba
