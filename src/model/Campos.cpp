/*
 * Tells whether a field's version rule admits a layout version: 3.1 passes Desde3 but neither
 * Abaixo3 nor Desde4.
 */
#include "model/Campos.h"

namespace tallora {

bool VersaoAplica(RegraVersao regra, double versao)
{
    switch (regra) {
    case RegraVersao::Sempre:
        return true;
    case RegraVersao::Desde3:
        return versao >= 3.0;
    case RegraVersao::Abaixo3:
        return versao < 3.0;
    case RegraVersao::Desde4:
        return versao >= 4.0;
    }
    return true;
}

} // namespace tallora
