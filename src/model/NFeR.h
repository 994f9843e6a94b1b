#pragma once
// The reader of one document: checks its identifier and layout version, then reads the
// top-level groups in the root's declared order into the bound TNFe.
#include "model/NFe.h"
#include "util/Leitor.h"

namespace tallora {

class TNFeR {
public:
    explicit TNFeR(TNFe& AOwner);
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    TLeitor& Leitor() { return FLeitor; }
    TNFe& NFe() { return FNFe; }

    // Reads the text in Leitor().Arquivo(). A document without Id or versao, a malformed
    // date, a malformed character reference or an amount beyond the Currency range
    // raises; the groups read before the failure keep their new values.
    bool LerXml();

private:
    TLeitor FLeitor;
    TNFe& FNFe;
};

} // namespace tallora
