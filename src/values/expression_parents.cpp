/*
 * Default answers of ExpressionParents: no parent is a function, a label is a Text of the parent's
 * Name, no measurement name is shown, and identities are null.
 */
#include "values/expression_parents.h"

namespace plinthora {

FunctionRef ExpressionParents::Function(int) const { return {}; }

MfsResult ExpressionParents::Label(int index, MfsNode* parent, MfsNode** out) const {
  *out = MfsNewText(parent, Name(index));
  return *out != nullptr ? MfsOk : MfsNoMemory;
}

bool ExpressionParents::ShowsMeasurementName(int) const { return false; }

const void* ExpressionParents::Identity(int) const { return nullptr; }

}  // namespace plinthora
