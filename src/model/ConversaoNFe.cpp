/*
 * Gives each layout version as a number; a value outside the enumeration counts as 2.0.
 */
#include "model/ConversaoNFe.h"

namespace tallora {

double VersaoDFParaNumero(TpcnVersaoDF versao)
{
    switch (versao) {
    case ve200: return 2.0;
    case ve300: return 3.0;
    case ve310: return 3.1;
    case ve400: return 4.0;
    }
    return 2.0;
}

} // namespace tallora
