#pragma once
// The windows in which the tag reader finds the successive occurrences of a repeated
// element, all found in one pass over the text (model/Leitura.h reads lists with them).
#include "util/Texto.h"

#include <algorithm>
#include <cstddef>

namespace tallora::leitura {

// Where rExtrai looks for the k-th occurrence of an element in the text of the level
// above, for k = 1, 2, 3 and so on, found in one pass instead of k passes: past the
// (k-1)-th closing tag `</tag>` (or L + 2 characters further when there is none), up to
// the first closing tag after that (`</tag>`, else `</tag:`) and one character more, or
// L + 3 characters when there is neither. rExtrai at level 1 of a text holding only that
// window finds what rExtrai(nivel, tag, {}, k) finds in the whole level.
class JanelasDeOcorrencia {
public:
    JanelasDeOcorrencia(TextoView texto, TextoView tag)
        : texto_(texto), tag_(Aparar(tag)), fechamento_{u"</" + tag_ + u">"}, prefixado_{u"</" + tag_ + u":"}
    {
    }

    // The window of the next occurrence.
    TextoView Proxima()
    {
        const std::size_t L = tag_.size();
        if (primeira_)
            primeira_ = false;
        else if (const std::size_t fim = Proximo(fechamento_); fim != TextoView::npos)
            inicio_ = fim + L + 3;
        else
            inicio_ = std::min(inicio_ + L + 2, texto_.size());
        std::size_t fim = Proximo(fechamento_);
        if (fim == TextoView::npos)
            fim = Proximo(prefixado_);
        return texto_.substr(inicio_, fim == TextoView::npos ? L + 3 : fim - inicio_ + L + 4);
    }

private:
    // A closing mark and where it was last found; the window's start only moves forward,
    // so each search resumes from the last one and the whole pass reads the text once.
    struct Marca {
        Texto texto;
        std::size_t em = TextoView::npos;
        bool esgotada = false; // none at or after the start of the last search
    };
    // The first occurrence of the mark at or after the window's start (from 0), or npos.
    std::size_t Proximo(Marca& m) const
    {
        if (m.esgotada)
            return TextoView::npos;
        if (m.em == TextoView::npos || m.em < inicio_) {
            const std::size_t p = Pos(m.texto, texto_, inicio_ + 1);
            m.esgotada = p == 0;
            m.em = p == 0 ? TextoView::npos : p - 1;
        }
        return m.em;
    }

    TextoView texto_;
    Texto tag_;
    Marca fechamento_, prefixado_;
    std::size_t inicio_ = 0;
    bool primeira_ = true;
};

} // namespace tallora::leitura
