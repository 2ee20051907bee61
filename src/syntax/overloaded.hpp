#pragma once

namespace ovm::syntax {

// One visitor from several lambdas, for std::visit over the tree's variants.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace ovm::syntax
