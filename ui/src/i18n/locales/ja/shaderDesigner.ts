// Texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'シェーダーのバイブコーディング',
  intro: 'ランタイム、uniform 変数、ターミナルのポストプロセスパイプラインといった Harrowmint 固有のコンテキストを添えて、モデルにシェーダーラボのバリエーションをいくつか生成させます。',
  brief: 'シェーダーの説明',
  briefPlaceholder: '左右にゆっくり揺れる樽型の回転、控えめな蛍光体のブルーム、文字は読みやすく...',
  note: '設定にあるテーマデザイナーのプロバイダー、モデル、任意の自己修正パスを使います。生成時には現在のシェーダーのソースと利用可能な uniform 変数が渡されるため、素の Shadertoy コードではなく、Harrowmint に対応した完全なフラグメントシェーダーが返されます。',
  generate: 'バリエーションを 3 つ生成',
  generating: 'バリエーションを生成中...',
  loadVariant: 'バリエーションを読み込む',
  saveVariant: 'バリエーションを保存',
  briefRequired: 'シェーダーを生成する前に、求める効果を説明してください。',
  generated_other: 'シェーダーのバリエーションを {{count}} 個生成しました。まず「{{name}}」を読み込んだので、ほかのバリエーションも順にクリックして試し、いちばん良いものを残してください。',
  generateFailed: '現在、バイブコーディングでシェーダーを生成できません。',
};
