#pragma once
// The formatted-text kind table: one row of operations per node kind, in kind-number order. It is
// the single place where kinds differ; a null operation is skipped by its callers (a kind without a
// header writes none, without a normaliser stays as it is, without a child-style routine passes the
// inherited style on unchanged).

#include <array>
#include <cstdint>

#include "text/mfs_node.h"

namespace plinthora {

// The operations' argument types belong to parsing, writing and layout; the table only names them.
struct MfsDrawContext;
struct MfsEdge;
class MfsOutput;
struct MfsWriteOptions;

namespace mfs_detail {
struct Parser;
}

struct MfsKindOps {
  char letter;
  const char* name;
  // Parses what follows the kind letter (header and children, not the closing ">").
  MfsResult (*parse)(mfs_detail::Parser& parser, int kind, MfsNode* parent, MfsNode** out);
  void (*writeHeader)(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);
  void (*plainText)(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
  // Brings the node to canonical form; returns the node that now stands in its place.
  MfsNode* (*normalise)(MfsNode* node, const MfsStyle& inherited);
  // The style a child works in. Normalisation and layout differ for scripts: normalisation starts
  // the children of a script from an empty style (the script at level 1), layout adds one level.
  MfsStyle (*childStyle)(const MfsNode& node, const MfsNode& child, const MfsStyle& inherited, bool forLayout);
  void (*measure)(MfsNode& node, MfsDrawContext& context);
  void (*draw)(const MfsNode& node, MfsDrawContext& context);
  MfsEdge (*edge)(const MfsNode& node, bool rightEdge);
};

extern const std::array<MfsKindOps, kMfsKindCount> kMfsKindTable;

[[nodiscard]] inline const MfsKindOps& MfsKindOpsOf(int kind) {
  return kMfsKindTable[static_cast<std::size_t>(kind >= 0 && kind < kMfsKindCount ? kind : 0)];
}

// The kind whose letter this is (the first row that matches), or -1.
[[nodiscard]] int MfsKindOfLetter(char letter);

// The style a child of `node` works in (the kind's child-style routine, or `inherited`).
[[nodiscard]] MfsStyle MfsChildStyle(const MfsNode& node, const MfsNode& child, const MfsStyle& inherited,
                                     bool forLayout);

// The per-kind routines the table names; they live with their concern (parse, write, normalise,
// layout) and are called only through the table.
namespace mfs_detail {

MfsResult ParseContainer(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseStack(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseStyle(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseText(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseSymbol(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParsePlaceholder(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseParameter(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseChoice(Parser& parser, int kind, MfsNode* parent, MfsNode** out);
MfsResult ParseLegacyFormat(Parser& parser, int kind, MfsNode* parent, MfsNode** out);

void WriteStackHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);
void WriteTextHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);
void WriteStyleHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);
void WriteSymbolHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);
void WriteChoiceHeader(const MfsNode& node, MfsOutput& output, const MfsWriteOptions& options);

void PlainChildren(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainStack(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainBracket(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainRadical(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainTextBytes(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainFraction(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainSuperscript(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainSubscript(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainSymbol(const MfsNode& node, MfsOutput& output, std::uint32_t bits);
void PlainChoice(const MfsNode& node, MfsOutput& output, std::uint32_t bits);

MfsNode* NormaliseRow(MfsNode* node, const MfsStyle& inherited);
MfsNode* NormaliseStack(MfsNode* node, const MfsStyle& inherited);
MfsNode* NormaliseStyle(MfsNode* node, const MfsStyle& inherited);
MfsNode* NormaliseScript(MfsNode* node, const MfsStyle& inherited);
MfsNode* NormaliseBox(MfsNode* node, const MfsStyle& inherited);

MfsStyle ChildStyleOfStyle(const MfsNode& node, const MfsNode& child, const MfsStyle& inherited, bool forLayout);
MfsStyle ChildStyleOfScript(const MfsNode& node, const MfsNode& child, const MfsStyle& inherited, bool forLayout);

void MeasureRow(MfsNode& node, MfsDrawContext& context);
void MeasureStack(MfsNode& node, MfsDrawContext& context);
void MeasureBracket(MfsNode& node, MfsDrawContext& context);
void MeasureBars(MfsNode& node, MfsDrawContext& context);
void MeasureRadical(MfsNode& node, MfsDrawContext& context);
void MeasureText(MfsNode& node, MfsDrawContext& context);
void MeasureFraction(MfsNode& node, MfsDrawContext& context);
void MeasureStyle(MfsNode& node, MfsDrawContext& context);
void MeasureScript(MfsNode& node, MfsDrawContext& context);
void MeasureSymbol(MfsNode& node, MfsDrawContext& context);
void MeasureChoice(MfsNode& node, MfsDrawContext& context);

void DrawChildren(const MfsNode& node, MfsDrawContext& context);
void DrawBracket(const MfsNode& node, MfsDrawContext& context);
void DrawBars(const MfsNode& node, MfsDrawContext& context);
void DrawRadical(const MfsNode& node, MfsDrawContext& context);
void DrawTextNode(const MfsNode& node, MfsDrawContext& context);
void DrawFraction(const MfsNode& node, MfsDrawContext& context);
void DrawSymbol(const MfsNode& node, MfsDrawContext& context);
void DrawChoice(const MfsNode& node, MfsDrawContext& context);

MfsEdge EdgeLeaf(const MfsNode& node, bool rightEdge);
MfsEdge EdgeRow(const MfsNode& node, bool rightEdge);
MfsEdge EdgeFirstChild(const MfsNode& node, bool rightEdge);
MfsEdge EdgeBox(const MfsNode& node, bool rightEdge);
MfsEdge EdgeChoice(const MfsNode& node, bool rightEdge);

}  // namespace mfs_detail
}  // namespace plinthora
