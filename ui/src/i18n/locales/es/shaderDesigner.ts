// Spanish texts of the shader generation panel inside the Laboratorio de shaders card.

export const shaderDesigner = {
  title: 'Shaders con vibe coding',
  intro:
    'Pide a un modelo que genere algunas variantes para el Laboratorio de shaders con contexto específico de Harrowmint sobre el entorno de ejecución, los uniforms y la cadena de posprocesado del terminal.',
  brief: 'Descripción del shader',
  briefPlaceholder: 'rotación de barril lenta que oscila suavemente a izquierda y derecha, resplandor de fósforo sutil, texto legible...',
  note: 'Usa el proveedor, el modelo y la pasada opcional de autocorrección del diseñador de temas de Configuración. El generador ve el código actual del shader y los uniforms disponibles para poder devolver fragment shaders completos compatibles con Harrowmint en lugar de código de Shadertoy sin adaptar.',
  generate: 'Generar 3 variantes',
  generating: 'Generando variantes...',
  loadVariant: 'Cargar variante',
  saveVariant: 'Guardar variante',
  briefRequired: 'Describe el efecto que quieres antes de generar un shader.',
  generated_one:
    'Se generó {{count}} variante de shader. {{name}} se carga primero para que puedas probar las demás y quedarte con la mejor.',
  generated_many:
    'Se generaron {{count}} variantes de shader. {{name}} se carga primero para que puedas probar las demás y quedarte con la mejor.',
  generated_other:
    'Se generaron {{count}} variantes de shader. {{name}} se carga primero para que puedas probar las demás y quedarte con la mejor.',
  generateFailed: 'No se pudo generar un shader con vibe coding en este momento.',
};
