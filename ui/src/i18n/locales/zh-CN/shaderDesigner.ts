// Texts of the shader generation panel inside the Shader Lab card.

export const shaderDesigner = {
  title: '氛围编程着色器',
  intro: '让模型生成几个着色器实验室变体，并附带 Harrowmint 专属的上下文：运行时、uniform 变量和终端后期处理管线。',
  brief: '着色器描述',
  briefPlaceholder: '缓慢的桶形旋转，左右平滑摆动，轻微的荧光粉光晕，保持文字清晰可读...',
  note: '使用设置中主题设计器的提供商、模型和可选的自我修正步骤。生成器能看到当前的着色器源代码和可用的 uniform 变量，因此可以返回与 Harrowmint 兼容的完整片段着色器，而不是原始的 Shadertoy 代码。',
  generate: '生成 3 个变体',
  generating: '正在生成变体...',
  loadVariant: '加载变体',
  saveVariant: '保存变体',
  briefRequired: '生成着色器前，请先描述您想要的效果。',
  generated_other: '已生成 {{count}} 个着色器变体。已先加载“{{name}}”，您可以逐个点击查看其他变体并保留最好的一个。',
  generateFailed: '目前无法通过氛围编程生成着色器。',
};
