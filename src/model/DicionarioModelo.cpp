#include "model/DicionarioModelo.h"

#include "model/Eventos.h"
#include "model/NFe.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace tallora {

namespace {

// Every element named by the rows of G and of the groups below it.
template <class G>
void ColetarNomes(std::vector<TextoView>& nomes)
{
    if constexpr (GrupoDeclarado<G>) {
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::tipo; }) {
                nomes.push_back(linha.tag);
                if (linha.opcoes.abaixo3.tag.data() != nullptr)
                    nomes.push_back(linha.opcoes.abaixo3.tag);
                // Each element of the sub-group path ("a/b") is looked up in turn.
                for (TextoView dentro = linha.opcoes.dentro; !dentro.empty();) {
                    const std::size_t barra = std::min(dentro.find(u'/'), dentro.size());
                    nomes.push_back(dentro.substr(0, barra));
                    dentro.remove_prefix(std::min(barra + 1, dentro.size()));
                }
            } else if constexpr (requires { L::estrutura; }) {
                using M = typename L::Membro;
                // A group read in line has no element of its own.
                if (!linha.opcoes.emLinha)
                    nomes.push_back(linha.tag);
                if (!linha.opcoes.seTem.empty())
                    nomes.push_back(linha.opcoes.seTem);
                if constexpr (L::estrutura == Lista) {
                    // A list may hold rows of its own besides its items' (the change of `pag`).
                    ColetarNomes<M>(nomes);
                    ColetarNomes<std::decay_t<decltype(std::declval<M&>().Add())>>(nomes);
                } else
                    ColetarNomes<typename L::Grupo>(nomes);
            }
        });
    }
}

// Elements that hooks look up by name rather than through a row (a name missing here is
// still found, by a plain scan of the text at every look-up; a test asks for each).
constexpr TextoView kNomesDosGanchos[] = {
    u"NFe", u"nfeProc", u"procNFe", u"infNFe",  u"det",    u"prod",    u"imposto", u"CNPJ", u"CPF",
    u"comb", u"UFCons", u"ICMSPart", u"ICMSST", u"IPITrib", u"IPINT", u"CST",     u"pag",  u"detPag",
};

} // namespace

const TDicionarioTags& DicionarioDoModelo()
{
    static const TDicionarioTags dicionario = [] {
        std::vector<TextoView> nomes(std::begin(kNomesDosGanchos), std::end(kNomesDosGanchos));
        ColetarNomes<TNFe>(nomes);
        ColetarNomes<TProcEventoNFe>(nomes);
        ColetarNomes<TProcInutNFe>(nomes);
        return TDicionarioTags(nomes);
    }();
    return dicionario;
}

namespace {

std::atomic<MotorLeitura>& Motor()
{
    static std::atomic<MotorLeitura> motor{[] {
        const char* escolha = std::getenv("TALLORA_READER");
        return escolha != nullptr && std::string_view(escolha) == "plain" ? MotorLeitura::Plano
                                                                          : MotorLeitura::Estruturado;
    }()};
    return motor;
}

} // namespace

MotorLeitura MotorDeLeitura() { return Motor().load(std::memory_order_relaxed); }

void UsarMotorLeitura(MotorLeitura motor) { Motor().store(motor, std::memory_order_relaxed); }

const TDicionarioTags& DicionarioDeLeitura()
{
    return MotorDeLeitura() == MotorLeitura::Plano ? TDicionarioTags::Vazio() : DicionarioDoModelo();
}

} // namespace tallora
