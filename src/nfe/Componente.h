#pragma once
// The component tree of the NF-e component: a component knows its owner, and the
// settings and the document set refuse owners of the wrong kind.
namespace tallora {

class TComponent {
public:
    explicit TComponent(TComponent* AOwner = nullptr) : FOwner(AOwner) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    TComponent* Owner() const { return FOwner; }

private:
    TComponent* FOwner;
};

// The generic fiscal-document component.
class TTalloraDFe : public TComponent {
public:
    using TComponent::TComponent;
};

} // namespace tallora
