// Texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: 'Vibe Coding 著色器',
  intro: '讓模型產生幾個著色器實驗室變化版本，並附上 Harrowmint 專屬的背景資訊：執行環境、uniform 變數和終端機後製處理管線。',
  brief: '著色器描述',
  briefPlaceholder: '緩慢的桶狀旋轉，左右平順擺動，輕微的磷光光暈，保持文字清楚易讀...',
  note: '使用「設定」中主題設計工具的供應商、模型和選用的自我修正步驟。產生器能看到目前的著色器原始碼和可用的 uniform 變數，因此可以傳回與 Harrowmint 相容的完整片段著色器，而不是原始的 Shadertoy 程式碼。',
  generate: '產生 3 個變化版本',
  generating: '正在產生變化版本...',
  loadVariant: '載入變化版本',
  saveVariant: '儲存變化版本',
  briefRequired: '產生著色器之前，請先描述您想要的效果。',
  generated_other: '已產生 {{count}} 個著色器變化版本。已先載入「{{name}}」，您可以逐一點選其他版本，並保留最好的一個。',
  generateFailed: '目前無法以 Vibe Coding 產生著色器。',
};
